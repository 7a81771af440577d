// The import handle "<digits>.<ext>" and the two files it names in the recordings folder:
// recording-<digits>.<ext> (reserved) and recording-<digits>.<ext>.tmp (streaming).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/paths.hpp"
#include "core/result.hpp"

namespace vantor::zoom_import {

struct ImportPaths {
  std::filesystem::path streaming;
  std::filesystem::path reserved;
};

bool is_import_ext(std::string_view ext);

// The recordings folder, or "unknown path" when the local data folder cannot be named.
Result<std::filesystem::path> import_folder(const AppPaths& paths);

ImportPaths import_paths(const std::filesystem::path& folder, std::string_view digits,
                         std::string_view ext);

// "bad_import_handle" for anything but ASCII digits, one ".", and "mp3", "wav" or "m4a"; the
// folder lookup's "unknown path" after that.
Result<ImportPaths> resolve_import_handle(const AppPaths& paths, std::string_view handle);

// Plain decimal digits of an unsigned 128-bit number.
std::string decimal_u128(unsigned __int128 n);

}  // namespace vantor::zoom_import
