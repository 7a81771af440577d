// Strips a file path out of an error text before it is logged.
#pragma once

#include <string>
#include <string_view>

namespace vantor::dictation {

// The blank-delimited stretch from the first to the last slash or backslash becomes "<path>".
std::string redact_path(std::string_view text);

}  // namespace vantor::dictation
