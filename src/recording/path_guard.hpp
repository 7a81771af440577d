// The guard every path from the front end passes before the program touches a file: it must
// exist and lie inside the recordings folder once links and ".." are resolved.
#pragma once

#include <filesystem>
#include <string_view>

#include "core/paths.hpp"
#include "core/result.hpp"

namespace vantor::shell {
class App;
}

namespace vantor::recording {

// The canonical path, or "recordings_dir_missing", "recording_not_found",
// "path_outside_recordings" (or the folder lookup's text). Takes no lock, changes nothing.
Result<std::filesystem::path> guard_recording_path(const AppPaths& paths, std::string_view path);
Result<std::filesystem::path> guard_recording_path(shell::App& app, std::string_view path);

// Whether `inner` equals `outer` or lies below it, compared component by component.
bool path_within(const std::filesystem::path& inner, const std::filesystem::path& outer);

}  // namespace vantor::recording
