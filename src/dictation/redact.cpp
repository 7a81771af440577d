/*
 * Replaces the path in a text with a fixed marker; text without a slash or backslash comes back
 * unchanged.
 */
#include "dictation/redact.hpp"

namespace vantor::dictation {

std::string redact_path(std::string_view text) {
  const size_t first = text.find_first_of("/\\");
  if (first == std::string_view::npos) return std::string(text);
  const size_t last = text.find_last_of("/\\");
  // For "open /a b/c failed" start is 5 and end is 11, so the blank inside the path goes too.
  const size_t space_before = text.rfind(' ', first);
  const size_t start = space_before == std::string_view::npos ? 0 : space_before + 1;
  size_t end = text.find(' ', last);
  if (end == std::string_view::npos) end = text.size();
  std::string out(text.substr(0, start));
  out += "<path>";
  out += text.substr(end);
  return out;
}

}  // namespace vantor::dictation
