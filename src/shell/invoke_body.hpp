// The body of an IPC request as the web view sends it: raw bytes, or JSON text. JSON objects keep
// only the last of two equal keys, so the keys given twice are noted for commands that refuse
// them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"
#include "shell/types.hpp"

namespace vantor::shell {

struct JsonBody {
  Json value;
  // JSON pointers (RFC 6901) of every key that stood twice in its object, e.g. "/report/outcome".
  std::vector<std::string> duplicate_keys;
};
Result<JsonBody> parse_json_body(std::string_view text);

// Fills the request's payload: raw for "application/octet-stream", else JSON (an empty body is
// {}). Text that is not JSON: "invalid JSON body".
Status decode_invoke_body(const Bytes& body, std::string_view content_type, InvokeRequest& call);

// The keys given twice directly inside the object at `pointer` (e.g. "/report"), unescaped.
std::vector<std::string> duplicate_keys_at(const InvokeRequest& call, std::string_view pointer);

}  // namespace vantor::shell
