/*
 * Reads facts about processes from a /proc-style tree under a configurable root. The numeric
 * folder names give the process list, and the two scans built on it look into each process's
 * folder for its name, start time or open files. A process can end between listing and reading, so
 * a failed read gives an empty or missing value and the scan goes on. Nothing is cached between
 * calls.
 */
#include "meeting_detect/proc_scan.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace vantor::meeting_detect {
namespace fs = std::filesystem;

namespace {

std::optional<std::string> read_link(const fs::path& p) {
  std::error_code ec;
  auto target = fs::read_symlink(p, ec);
  if (ec) return std::nullopt;
  return target.string();
}

std::optional<uint64_t> parse_u64(const std::string& s) {
  // strtoull would accept leading spaces and a sign, so anything but digits is refused first.
  if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  // strtoull reports overflow through errno but does not clear it on success, so an old value
  // would look like a failure.
  errno = 0;
  char* end = nullptr;
  unsigned long long v = std::strtoull(s.c_str(), &end, 10);
  if (errno != 0) return std::nullopt;
  return v;
}

}  // namespace

std::string ProcScanner::exe_name(pid_t pid) const {
  auto dir = root_ / std::to_string(pid);
  if (auto target = read_link(dir / "exe")) {
    std::string t = *target;
    // Linux adds this suffix to the link once the running executable's file is removed, as an
    // update does: "/opt/zoom/zoom (deleted)" gives "zoom".
    const std::string deleted = " (deleted)";
    if (t.size() > deleted.size() &&
        t.compare(t.size() - deleted.size(), deleted.size(), deleted) == 0)
      t.resize(t.size() - deleted.size());
    auto name = fs::path(t).filename().string();
    if (!name.empty()) return name;
  }
  // The kernel cuts comm to 15 characters, so this fallback can be shorter than the file name. A
  // missing file leaves the string empty.
  std::ifstream in(dir / "comm");
  std::string comm;
  std::getline(in, comm);
  return comm;
}

std::optional<uint64_t> ProcScanner::boot_seconds() const {
  std::ifstream in(root_ / "stat");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("btime ", 0) == 0) return parse_u64(line.substr(6));
  }
  return std::nullopt;
}

std::optional<uint64_t> ProcScanner::start_ticks(pid_t pid) const {
  std::ifstream in(root_ / std::to_string(pid) / "stat");
  std::string line;
  if (!std::getline(in, line)) return std::nullopt;
  // The command name sits in parentheses and may hold spaces or parentheses itself.
  auto close = line.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  // Cutting at the last parenthesis keeps the field count right: "42 (a) b) S 1" continues with "S
  // 1".
  std::istringstream rest(line.substr(close + 1));
  std::string field;
  // Fields after the name start at 3 (state); the start time is field 22.
  for (int i = 3; i <= 22; ++i)
    if (!(rest >> field)) return std::nullopt;
  auto since_boot = parse_u64(field);
  auto boot = boot_seconds();
  long hz = ::sysconf(_SC_CLK_TCK);
  if (!since_boot || !boot || hz <= 0) return std::nullopt;
  // At 100 clock ticks per second, one is worth 100,000 units of 100 ns, so 250 ticks since boot
  // add 25,000,000 units, or 2.5 s.
  uint64_t ticks_per_clock = 10'000'000ull / static_cast<uint64_t>(hz);
  return kUnixEpochTicks + *boot * 10'000'000ull + *since_boot * ticks_per_clock;
}

std::vector<pid_t> ProcScanner::pids() const {
  std::vector<pid_t> out;
  std::error_code ec;
  for (fs::directory_iterator it(root_, ec), end; !ec && it != end; it.increment(ec)) {
    auto v = parse_u64(it->path().filename().string());
    // Names such as "self" do not parse, and the upper bound keeps the cast within a 32-bit signed
    // pid.
    if (v && *v > 0 && *v < (1ull << 31)) out.push_back(static_cast<pid_t>(*v));
  }
  return out;
}

std::vector<RunningProcess> ProcScanner::processes() const {
  std::vector<RunningProcess> out;
  for (pid_t pid : pids()) {
    auto name = exe_name(pid);
    // A process without a name is left out, while one without a start time is still listed.
    if (name.empty()) continue;
    out.push_back({std::move(name), start_ticks(pid)});
  }
  return out;
}

std::vector<pid_t> ProcScanner::webcam_users() const {
  std::vector<pid_t> out;
  for (pid_t pid : pids()) {
    std::error_code ec;
    // An fd folder that cannot be opened, as is usual for another user's process, sets ec and the
    // process is passed over.
    for (fs::directory_iterator it(root_ / std::to_string(pid) / "fd", ec), end; !ec && it != end;
         it.increment(ec)) {
      auto target = read_link(it->path());
      if (target && target->rfind("/dev/video", 0) == 0) {
        out.push_back(pid);
        break;
      }
    }
  }
  return out;
}

}  // namespace vantor::meeting_detect
