// The live processes a test looks for by their command line (a helper names its output file).
#pragma once

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vantor::testing {

// Empty when the process ended between the listing and the read: reading a gone process's
// entry fails with ESRCH, which a stream would throw.
inline std::string process_cmdline(const std::filesystem::path& dir) {
  std::string out;
  const int fd = ::open((dir / "cmdline").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return out;
  char buf[4096];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
  ::close(fd);
  return out;
}

inline std::vector<pid_t> processes_naming(const std::string& needle) {
  std::vector<pid_t> out;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string name = e.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    if (process_cmdline(e.path()).find(needle) != std::string::npos) out.push_back(std::stoi(name));
  }
  return out;
}

}  // namespace vantor::testing
