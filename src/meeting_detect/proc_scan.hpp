// What /proc tells about processes: executable names, start times and webcam users.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "meeting_detect/consent_store.hpp"

namespace vantor::meeting_detect {

// 100-ns ticks from 1601-01-01 to 1970-01-01.
inline constexpr uint64_t kUnixEpochTicks = 116'444'736'000'000'000ull;

inline uint64_t unix_ms_to_ticks(int64_t ms) {
  return kUnixEpochTicks + static_cast<uint64_t>(ms < 0 ? 0 : ms) * 10'000ull;
}

class ProcScanner {
 public:
  explicit ProcScanner(std::filesystem::path root = "/proc") : root_(std::move(root)) {}

  // The file name of the process's executable ("zoom"); its command name when the link is
  // unreadable; empty when the process is gone.
  std::string exe_name(pid_t pid) const;
  // When the process started, in ticks since 1601; none when unreadable.
  std::optional<uint64_t> start_ticks(pid_t pid) const;
  std::vector<pid_t> pids() const;
  std::vector<RunningProcess> processes() const;
  // Processes holding a video capture device (/dev/video*) open, once each.
  std::vector<pid_t> webcam_users() const;

 private:
  std::optional<uint64_t> boot_seconds() const;
  std::filesystem::path root_;
};

}  // namespace vantor::meeting_detect
