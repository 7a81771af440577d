// The family of a recording: "recording-" plus the digits that follow it in a file name. Every
// file of one recording carries it, and drafts are found by it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace vantor::recording {

// The family of the path's file name, or nothing. Only the last component is examined.
std::optional<std::string> recording_family(std::string_view path);

// The same rule; "recording_not_found" where there is no family.
Result<std::string> recording_family_for_path(std::string_view path);

// Whether a file name is the family itself or the family followed by "-" or ".".
bool name_in_family(std::string_view name, std::string_view family);

// The last normal component of a path ("a/b/" gives "b"; "..", "." and "" give nothing).
std::optional<std::string_view> file_name_of(std::string_view path);

}  // namespace vantor::recording
