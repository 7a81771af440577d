// libFuzzer target for the vocabulary parser: any bytes must give a table or an error, never a
// crash, an oversized table or a blank id outside the table.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "speech/decode/tokens.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto v =
      sayvel::decode::parse_vocabulary(std::string_view(reinterpret_cast<const char*>(data), size));
  if (v.ok()) {
    if (v->tokens.empty() || v->tokens.size() > sayvel::decode::kMaxTokenId + 1) std::abort();
    if (v->blank && *v->blank >= v->tokens.size()) std::abort();
  }
  return 0;
}
