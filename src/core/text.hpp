// Text helpers for protocol lines: lossy UTF-8 decoding and Unicode white space.
#pragma once

#include <string>
#include <string_view>

namespace vantor::text {

// Whether the bytes are well-formed UTF-8 (no overlongs, no surrogates).
bool is_valid_utf8(std::string_view bytes);
// The length of the well-formed UTF-8 character at s[i] (i < s.size()); 0 when there is none.
size_t utf8_char_len(std::string_view s, size_t i);
// Invalid UTF-8 sequences become U+FFFD.
std::string utf8_lossy(std::string_view bytes);
// Removes leading and trailing Unicode White_Space (input must be valid UTF-8).
std::string_view trim(std::string_view s);
// The first run of non-white-space characters, after skipping white space; empty when none.
std::string_view first_word(std::string_view s);

}  // namespace vantor::text
