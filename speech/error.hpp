// Errors of loading and running the recognizer. Two kinds exist: inference errors (anything ONNX
// Runtime or the decoding refuses), shown as "inference error: <text>", and I/O or data errors,
// shown as their own text. Both travel as vantor::Error holding that display text.
#pragma once

#include <string>

#include "core/result.hpp"

namespace sayvel {

inline vantor::Error inference_error(const std::string& text) {
  return vantor::error("inference error: " + text);
}
inline vantor::Error io_error(std::string text) {
  return vantor::error(std::move(text));
}

// The system's message for errno followed by " (os error N)".
std::string os_error_text(int errnum);

}  // namespace sayvel
