// "meeting-detect.log" in the logs folder: one line per changed detection summary.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace vantor::shell {
class App;
}

namespace vantor::meeting_detect {

inline constexpr uint64_t kMeetingLogMaxBytes = 200'000;

std::optional<std::filesystem::path> meeting_log_path(shell::App& app);

// "<unix seconds> <summary>\n"; a file past the limit is started anew first. Failures are
// dropped.
void append_meeting_log(shell::App& app, const std::string& summary);

}  // namespace vantor::meeting_detect
