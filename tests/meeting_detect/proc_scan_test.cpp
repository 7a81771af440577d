/*
 * Checks what is read from /proc: executable names, start times and the processes that hold a
 * camera device open. A fake tree with fixed values gives exact results, and a last test reads the
 * real /proc for the test process itself. The consent store is then put on top of the same fake
 * tree, to show how the scanner's results become webcam entries.
 */
#include "meeting_detect/proc_scan.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include "fixture.hpp"
#include "meeting_detect/linux_consent_store.hpp"

namespace {

// A /proc look-alike: per process its executable link, command name, stat line and fds.
struct FakeProc {
  TempDir dir;
  // `btime` is the boot time in Unix seconds. Start times in the process entries count from it.
  FakeProc() { write_file(dir.path / "stat", "cpu 1 2 3\nbtime 1700000000\nprocesses 5\n"); }
  void process(int pid, const std::string& exe, const std::string& comm, uint64_t start_clock,
               std::vector<std::string> fds = {}) {
    auto p = dir.path / std::to_string(pid);
    fs::create_directories(p / "fd");
    // The links may dangle, since only their target text matters. An empty `exe` leaves the link
    // out, as for a process whose link can't be read.
    if (!exe.empty()) fs::create_symlink(exe, p / "exe");
    write_file(p / "comm", comm + "\n");
    // The start time has to be field 22 of the line, so 19 fields stand between the name and it.
    std::string stat = std::to_string(pid) + " (" + comm +
                       ") S 1 1 1 0 -1 4194560 1 0 0 0 0 0 0 0 20 0 1 0 " +
                       std::to_string(start_clock) + " 1000 10 0";
    write_file(p / "stat", stat + "\n");
    int n = 0;
    for (const auto& target : fds) fs::create_symlink(target, p / "fd" / std::to_string(n++));
  }
};

// Expected start time in units of 100 ns, 10,000,000 to a second. With 100 clock ticks a second
// one tick is 100,000 units, so 500 ticks add 50,000,000, or 5 seconds after boot.
uint64_t ticks(uint64_t unix_s, uint64_t clock_ticks) {
  uint64_t per = 10'000'000ull / static_cast<uint64_t>(::sysconf(_SC_CLK_TCK));
  return md::kUnixEpochTicks + unix_s * 10'000'000ull + clock_ticks * per;
}

}  // namespace

TEST(ProcScan, NamesStartTimesAndWebcamUsers) {
  FakeProc proc;
  proc.process(100, "/opt/zoom/zoom", "zoom", 500, {"/dev/null", "socket:[1]"});
  // The kernel appends " (deleted)" when the file has been replaced on disk, and the name has to
  // come out without it. Two open cameras still list the process once.
  proc.process(200, "/usr/lib/firefox-esr/firefox-esr (deleted)", "firefox-esr", 700,
               {"/dev/video0", "/dev/video1"});
  proc.process(300, "", "Web Content) x", 900, {"/dev/video2"});  // exe unreadable: the name
  write_file(proc.dir.path / "self" / "x", "");                   // not a process
  md::ProcScanner scan(proc.dir.path);

  EXPECT_EQ(scan.exe_name(100), "zoom");
  EXPECT_EQ(scan.exe_name(200), "firefox-esr");
  EXPECT_EQ(scan.exe_name(300), "Web Content) x");
  EXPECT_EQ(scan.exe_name(999), "");
  EXPECT_EQ(scan.start_ticks(100), ticks(1'700'000'000, 500));
  EXPECT_EQ(scan.start_ticks(300), ticks(1'700'000'000, 900));  // ")" inside the name
  EXPECT_FALSE(scan.start_ticks(999));

  auto users = scan.webcam_users();
  // Sorted because the order of a directory listing is not fixed.
  std::sort(users.begin(), users.end());
  EXPECT_EQ(users, (std::vector<pid_t>{200, 300}));
  EXPECT_EQ(scan.processes().size(), 3u);

  // The webcam side of the consent layer names the users by executable, started when they did.
  md::LinuxConsentStore store(vantor::real_clock(), 300, md::ProcScanner(proc.dir.path));
  auto cams = store.entries(md::kWebcam);
  ASSERT_TRUE(cams);
  ASSERT_EQ(cams->size(), 1u);  // our own process does not count
  EXPECT_EQ((*cams)[0].name, "firefox-esr");
  EXPECT_EQ((*cams)[0].last_used_start, ticks(1'700'000'000, 700));
  EXPECT_EQ(md::in_use_consent_apps(store, md::kWebcam), std::vector<std::string>{"firefox-esr"});
}

TEST(ProcScan, RealProcFindsThisProcess) {
  md::ProcScanner scan;
  auto self = ::getpid();
  auto name = scan.exe_name(self);
  EXPECT_EQ(name, "meeting_detect_tests");
  auto started = scan.start_ticks(self);
  ASSERT_TRUE(started);
  auto now = md::unix_ms_to_ticks(vantor::real_clock()->unix_ms());
  EXPECT_LE(*started, now);
  EXPECT_GT(*started, now - 36'000'000'000ull);  // within the last hour
}
