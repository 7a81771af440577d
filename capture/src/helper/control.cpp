/*
 * Turns the bytes of an input stream into Control values. read_commands cuts the stream at line
 * feeds and hands each line to parse_control_line, which decodes, trims and compares it; a match
 * goes into the channel in input order, and a line that matches nothing is dropped without a
 * message. End of input and a read error both leave the loop and lead to the same final Stop.
 */
#include "helper/control.hpp"

#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace vantor::capture {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes UTF-8, each invalid sequence becoming U+FFFD.
std::u32string decode_lossy(std::string_view s) {
  std::u32string out;
  size_t i = 0;
  while (i < s.size()) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
      out.push_back(b0);
      ++i;
      continue;
    }
    size_t len = 0;
    char32_t cp = 0;
    // These bounds hold for the second byte alone. E0 and F0 raise the lower one to shut out
    // overlong forms, ED lowers the upper one to shut out surrogates, and F4 does so to stay
    // within U+10FFFF.
    unsigned char lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      len = 2;
      cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      len = 3;
      cp = b0 & 0x0F;
      if (b0 == 0xE0) lo = 0xA0;
      if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      len = 4;
      cp = b0 & 0x07;
      if (b0 == 0xF0) lo = 0x90;
      if (b0 == 0xF4) hi = 0x8F;
    } else {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    size_t j = 1;
    for (; j < len && i + j < s.size(); ++j) {
      const auto b = static_cast<unsigned char>(s[i + j]);
      const unsigned char min = j == 1 ? lo : 0x80, max = j == 1 ? hi : 0xBF;
      if (b < min || b > max) break;
      cp = (cp << 6) | (b & 0x3F);
    }
    if (j == len) {
      out.push_back(cp);
    } else {
      out.push_back(kReplacement);  // the maximal valid prefix becomes one replacement
    }
    // j is at least 1, so the loop moves on. A byte that broke the sequence is not consumed: E2 82
    // 41 gives one U+FFFD and then "A".
    i += j;
  }
  return out;
}

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

}  // namespace

std::optional<Control> parse_control_line(std::string_view raw) {
  std::u32string s = decode_lossy(raw);
  size_t b = 0, e = s.size();
  while (b < e && is_white_space(s[b])) ++b;
  while (e > b && is_white_space(s[e - 1])) --e;
  const std::u32string_view word(s.data() + b, e - b);
  if (word == U"stop") return Control::Stop;
  if (word == U"pause") return Control::Pause;
  if (word == U"resume") return Control::Resume;
  return std::nullopt;
}

void read_commands(int fd, Sender<Control> control) {
  std::string pending;
  char buf[4096];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    pending.append(buf, static_cast<size_t>(n));
    size_t from = 0;
    for (size_t lf; (lf = pending.find('\n', from)) != std::string::npos; from = lf + 1) {
      if (auto c = parse_control_line(std::string_view(pending).substr(from, lf - from))) {
        (void)control.send(*c);
      }
    }
    // Keeps the unfinished line for the next read: "pause\nres" sends Pause and leaves "res".
    pending.erase(0, from);
  }
  // A last line without a line feed still counts.
  if (!pending.empty()) {
    if (auto c = parse_control_line(pending)) (void)control.send(*c);
  }
  (void)control.send(Control::Stop);
}

}  // namespace vantor::capture
