// libFuzzer target: the drafts reader must refuse or accept any bytes without crashing, and what
// it accepts must write back to bytes that read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "drafts/draft_json.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto drafts = vantor::drafts::read_drafts(bytes);
  if (!drafts.ok()) return 0;
  auto text = vantor::drafts::write_drafts(*drafts);
  auto again = vantor::drafts::read_drafts(text);
  if (!again.ok() || vantor::drafts::write_drafts(*again) != text) std::abort();
  return 0;
}
