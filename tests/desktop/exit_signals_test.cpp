// Exit signals become requests to exit even when they land in a thread that was running before
// they were blocked, as the threads a library starts before main are.
#include "platform/exit_signals.hpp"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

namespace {

using vantor::platform::block_exit_signals;
using vantor::platform::watch_exit_signals;

// The signal the child's watcher reported, or -1 when none came within ten seconds.
int reported_signal(int fd) {
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, 10'000) != 1) return -1;
  int sig = -1;
  return ::read(fd, &sig, sizeof sig) == sizeof sig ? sig : -1;
}

class ExitSignals : public ::testing::TestWithParam<int> {};

TEST_P(ExitSignals, ReachTheWatcherFromAThreadThatNeverBlockedThem) {
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The program's own start-up runs on another thread here, so this main thread keeps the
    // signals unblocked and is where the kernel delivers them.
    std::thread([fd = report[1]] {
      block_exit_signals();
      watch_exit_signals([fd](int sig) { (void)!::write(fd, &sig, sizeof sig); });
      const int ready = 0;
      (void)!::write(fd, &ready, sizeof ready);
    }).detach();
    for (;;) ::pause();
  }
  ::close(report[1]);
  ASSERT_EQ(reported_signal(report[0]), 0) << "the child did not start";
  ASSERT_EQ(::kill(child, GetParam()), 0);
  EXPECT_EQ(reported_signal(report[0]), GetParam());
  // Still alive: only the test's SIGKILL ends it.
  ::kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
  ::close(report[0]);
}

INSTANTIATE_TEST_SUITE_P(Each, ExitSignals, ::testing::Values(SIGINT, SIGTERM, SIGHUP));

}  // namespace
