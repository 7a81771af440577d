// Reading a range of one audio file below a scanned Zoom root.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/result.hpp"
#include "shell/types.hpp"

namespace vantor::zoom_import {

// The bytes from `offset` (0 when absent), at most `length` of them (to the end when absent).
// Codes: "zoom_file_missing", "zoom_file_refused", "zoom_file_unreadable". The file is opened
// without following links and must be the very file that passed the checks; `before_open` runs
// between the checks and the open (tests).
Result<shell::Bytes> read_zoom_range(const std::string& root, const std::string& rel,
                                     std::optional<uint64_t> offset, std::optional<uint64_t> length,
                                     const std::function<void()>& before_open = nullptr);

}  // namespace vantor::zoom_import
