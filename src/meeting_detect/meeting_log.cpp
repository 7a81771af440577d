/*
 * Appends time-stamped summaries to a private log file whose size is kept in check by deleting it
 * once it has grown past the limit.
 */
#include "meeting_detect/meeting_log.hpp"

#include <string>
#include <system_error>

#include "core/paths.hpp"
#include "core/unique_fd.hpp"
#include "shell/app.hpp"

namespace vantor::meeting_detect {

std::optional<std::filesystem::path> meeting_log_path(shell::App& app) {
  if (app.paths().local_data().empty()) return std::nullopt;
  return app.paths().log_dir() / "meeting-detect.log";
}

void append_meeting_log(shell::App& app, const std::string& summary) {
  auto path = meeting_log_path(app);
  if (!path) return;
  (void)AppPaths::create_private_dirs(path->parent_path());
  std::error_code ec;
  auto size = std::filesystem::file_size(*path, ec);
  // A missing file sets ec and skips this. The check precedes the write, so the last line may
  // cross the limit.
  if (!ec && size > kMeetingLogMaxBytes) std::filesystem::remove(*path, ec);
  int64_t ms = app.clock()->unix_ms();
  // A clock before 1970 is logged as 0.
  int64_t secs = ms > 0 ? ms / 1000 : 0;
  UniqueFd fd(open_private_append(*path));
  if (!fd.valid()) return;
  (void)write_all(fd.get(), std::to_string(secs) + ' ' + summary + '\n');
}

}  // namespace vantor::meeting_detect
