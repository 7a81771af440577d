// libFuzzer target: an IPC request body as the web view sends it, then the after-stop report it
// may carry. Every key noted as given twice points at a value of the parsed JSON; the JSON
// written back parses to the same value with nothing given twice; a report that parses has a
// known type and the family its type needs, and a refusal names what does not parse.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "after_stop/flow.hpp"
#include "shell/invoke_body.hpp"

using vantor::shell::Json;

namespace {

void check_report(const Json& j, const std::vector<std::string>& repeated) {
  const auto r = vantor::after_stop::parse_report(j, repeated);
  if (!r) {
    if (r.code().empty()) std::abort();
    return;
  }
  const bool needs_family = r->type == "upload" || r->type == "raiseAsk";
  if (needs_family && !r->family) std::abort();
  if (r->type != "assigned" && !needs_family && r->family) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const vantor::shell::Bytes bytes(data, data + size);
  vantor::shell::InvokeRequest call;
  if (!vantor::shell::decode_invoke_body(bytes, "application/json", call).ok()) return 0;
  const Json& value = *call.json();
  // A key given twice is in the parsed value unless an enclosing key was also given twice (the
  // later value replaced the object that held it).
  for (const auto& p : call.duplicate_keys) {
    bool replaced = false;
    for (const auto& q : call.duplicate_keys)
      replaced =
          replaced || (q.size() < p.size() && p.compare(0, q.size(), q) == 0 && p[q.size()] == '/');
    if (!replaced && !value.contains(Json::json_pointer(p))) std::abort();
  }

  const auto again = vantor::shell::parse_json_body(value.dump());
  if (!again || again->value != value || !again->duplicate_keys.empty()) std::abort();

  check_report(value, vantor::shell::duplicate_keys_at(call, ""));
  if (value.is_object() && value.contains("report"))
    check_report(value["report"], vantor::shell::duplicate_keys_at(call, "/report"));

  vantor::shell::InvokeRequest raw;
  if (!vantor::shell::decode_invoke_body(bytes, "application/octet-stream", raw).ok() ||
      *raw.bytes() != bytes)
    std::abort();
  return 0;
}
