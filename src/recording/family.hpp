// A recording's family: "recording-" and the digits that follow in a file name. Every file of
// one recording shares it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantor::recording {

std::optional<std::string> recording_family(std::string_view path);

}  // namespace vantor::recording
