// The few Unicode facts the recognizer needs: strict UTF-8 decoding, the White_Space property and
// the word characters of regular expressions.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sayvel::text {

// Code points of valid UTF-8; false (and nothing decoded) for anything else, including
// surrogates, overlong forms and values above U+10FFFF.
bool decode_utf8(std::string_view bytes, std::vector<char32_t>& out);
void append_utf8(std::string& out, char32_t cp);

bool is_white_space(char32_t cp);
// Alphabetic, marks, decimal digits, connector punctuation and the join controls.
bool is_word_char(char32_t cp);

}  // namespace sayvel::text
