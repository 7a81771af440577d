/*
 * Turns the body of a page's request into a payload and remembers which JSON keys were repeated.
 * decode_invoke_body chooses between raw bytes and JSON; JSON goes through parse_json_body, whose
 * parser callback follows the nesting with a stack of frames and records a pointer for a repeated
 * key. The pointers move into the request, where duplicate_keys_at later picks out those of one
 * object. Tokens are escaped when recorded and unescaped when handed out, so a slash inside a key
 * is not mistaken for a level.
 */
#include "shell/invoke_body.hpp"

namespace vantor::shell {
namespace {

std::string escape_pointer_token(std::string_view key) {
  std::string out;
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

std::string unescape_pointer_token(std::string_view token) {
  std::string out;
  for (size_t i = 0; i < token.size(); ++i) {
    // One pass over the token keeps decoded text from being decoded again: "~01" yields "~1", not
    // "/".
    if (token[i] == '~' && i + 1 < token.size() && (token[i + 1] == '0' || token[i + 1] == '1')) {
      out += token[i + 1] == '0' ? '~' : '/';
      ++i;
    } else {
      out += token[i];
    }
  }
  return out;
}

// One open object or array while parsing: the token of the member being read.
struct Frame {
  bool object = false;
  std::vector<std::string> keys;  // seen so far (objects)
  size_t index = 0;               // next element (arrays)
  std::string token;              // of the child being read
};

}  // namespace

Result<JsonBody> parse_json_body(std::string_view text) {
  JsonBody body;
  std::vector<Frame> stack;
  auto pointer = [&stack] {
    std::string p;
    for (const auto& f : stack) p += "/" + f.token;
    return p;
  };
  // Array elements have no key event, so their index becomes the token: in {"a":[{"x":1,"x":2}]}
  // the repeat is noted as "/a/0/x". This must run before a new frame is pushed, while the array
  // is still on top.
  auto element_starts = [&stack] {
    if (!stack.empty() && !stack.back().object)
      stack.back().token = std::to_string(stack.back().index++);
  };
  Json::parser_callback_t note = [&](int, Json::parse_event_t event, Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start:
      case Json::parse_event_t::array_start:
        element_starts();
        stack.push_back(Frame{event == Json::parse_event_t::object_start, {}, 0, {}});
        break;
      case Json::parse_event_t::object_end:
      case Json::parse_event_t::array_end:
        if (!stack.empty()) stack.pop_back();
        break;
      case Json::parse_event_t::key: {
        if (stack.empty() || !parsed.is_string()) break;
        auto& f = stack.back();
        const auto& key = parsed.get_ref<const std::string&>();
        f.token = escape_pointer_token(key);
        bool seen = false;
        for (const auto& k : f.keys) seen = seen || k == key;
        // The first sighting is stored and later ones are reported, so a key given three times is
        // noted twice.
        if (seen)
          body.duplicate_keys.push_back(pointer());
        else
          f.keys.push_back(key);
        break;
      }
      case Json::parse_event_t::value:
        element_starts();
        break;
    }
    return true;
  };
  body.value = Json::parse(text.begin(), text.end(), note, false);
  if (body.value.is_discarded()) return error("invalid JSON body");
  return body;
}

Status decode_invoke_body(const Bytes& body, std::string_view content_type, InvokeRequest& call) {
  if (content_type.rfind("application/octet-stream", 0) == 0) {
    call.payload = body;
    return {};
  }
  if (body.empty()) {
    call.payload = Json::object();
    return {};
  }
  auto parsed =
      parse_json_body(std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
  if (!parsed) return parsed.error();
  call.payload = std::move(parsed->value);
  call.duplicate_keys = std::move(parsed->duplicate_keys);
  return {};
}

std::vector<std::string> duplicate_keys_at(const InvokeRequest& call, std::string_view pointer) {
  std::vector<std::string> out;
  for (const auto& p : call.duplicate_keys) {
    // For "/report", "/report/outcome" has '/' at index 7 and matches, while "/reports/x" has 's'
    // there and is skipped. The check below drops deeper paths such as "/report/a/b".
    if (p.size() <= pointer.size() + 1 || p.compare(0, pointer.size(), pointer) != 0 ||
        p[pointer.size()] != '/')
      continue;
    std::string_view token = std::string_view(p).substr(pointer.size() + 1);
    if (token.find('/') != std::string_view::npos) continue;
    out.push_back(unescape_pointer_token(token));
  }
  return out;
}

}  // namespace vantor::shell
