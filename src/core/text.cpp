/*
 * Walks UTF-8 text one code point at a time, with a single strict decoder behind every public
 * function. A length of 0 marks a bad byte, and the callers differ in what they make of it:
 * validation fails, lossy copying substitutes, trimming stops, and a word runs on across it.
 * Trimming and word search return views into the caller's buffer, which must outlive them.
 */
#include "core/text.hpp"

#include <cstdint>

namespace vantor::text {
namespace {

// Decodes one code point at s[i]; returns its length, 0 when invalid.
size_t decode(std::string_view s, size_t i, uint32_t& cp) {
  auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = b(i);
  if (c < 0x80) {
    cp = c;
    return 1;
  }
  size_t len;
  uint32_t min;
  if ((c & 0xE0) == 0xC0) {
    len = 2;
    cp = c & 0x1F;
    min = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    len = 3;
    cp = c & 0x0F;
    min = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    len = 4;
    cp = c & 0x07;
    min = 0x10000;
  } else {
    return 0;
  }
  if (i + len > s.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  // The minimum rejects overlong forms: C0 80 decodes to 0, below 0x80. Surrogates and values past
  // 0x10FFFF are not characters either.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

bool is_ws(uint32_t cp) {
  return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
         (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F ||
         cp == 0x205F || cp == 0x3000;
}

}  // namespace

size_t utf8_char_len(std::string_view s, size_t i) {
  uint32_t cp;
  return decode(s, i, cp);
}

bool is_valid_utf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    uint32_t cp;
    size_t n = decode(bytes, i, cp);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string utf8_lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  size_t i = 0;
  while (i < bytes.size()) {
    uint32_t cp;
    size_t n = decode(bytes, i, cp);
    if (n == 0) {
      // One mark per bad byte, not per sequence: E2 82 before an "A" gives two marks.
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      out.append(bytes.substr(i, n));
      i += n;
    }
  }
  return out;
}

std::string_view trim(std::string_view s) {
  size_t start = 0;
  while (start < s.size()) {
    uint32_t cp;
    size_t n = decode(s, start, cp);
    if (n == 0 || !is_ws(cp)) break;
    start += n;
  }
  size_t end = s.size();
  while (end > start) {
    // Step back to the start of the last code point.
    size_t k = end - 1;
    while (k > start && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80) --k;
    uint32_t cp;
    size_t n = decode(s, k, cp);
    // k + n falls short of end when stray continuation bytes follow a complete character; trimming
    // stops there.
    if (n == 0 || k + n != end || !is_ws(cp)) break;
    end = k;
  }
  return s.substr(start, end - start);
}

std::string_view first_word(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    uint32_t cp;
    size_t n = decode(s, i, cp);
    if (n == 0 || !is_ws(cp)) break;
    i += n;
  }
  size_t j = i;
  while (j < s.size()) {
    uint32_t cp;
    size_t n = decode(s, j, cp);
    // A bad byte is not white space, so it stays part of the word.
    if (n == 0) {
      ++j;
      continue;
    }
    if (is_ws(cp)) break;
    j += n;
  }
  return s.substr(i, j - i);
}

}  // namespace vantor::text
