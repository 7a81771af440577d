/*
 * Decides whether a path names something inside the recordings folder. Both sides are made
 * canonical first, which also proves that they exist, and only then compared; the caller gets the
 * resolved path back and not its own text.
 */
#include "recording/path_guard.hpp"

#include <system_error>

#include "shell/app.hpp"

namespace vantor::recording {

bool path_within(const std::filesystem::path& inner, const std::filesystem::path& outer) {
  auto i = inner.begin();
  for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
    if (o->empty()) continue;  // a trailing separator adds an empty component
    // Whole components are compared: with outer /a/rec, inner /a/rec2/x stops at rec2, which a
    // plain text prefix would let through.
    if (i == inner.end() || *i != *o) return false;
  }
  return true;
}

Result<std::filesystem::path> guard_recording_path(const AppPaths& paths, std::string_view path) {
  if (paths.local_data().empty()) return error("could not resolve the local data folder");
  std::error_code ec;
  auto dir = std::filesystem::canonical(paths.recordings_dir(), ec);
  if (ec) return error("recordings_dir_missing");
  auto canonical = std::filesystem::canonical(std::filesystem::path(std::string(path)), ec);
  if (ec || path.empty()) return error("recording_not_found");
  if (!path_within(canonical, dir)) return error("path_outside_recordings");
  return canonical;
}

Result<std::filesystem::path> guard_recording_path(shell::App& app, std::string_view path) {
  return guard_recording_path(app.paths(), path);
}

}  // namespace vantor::recording
