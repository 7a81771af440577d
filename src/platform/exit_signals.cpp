#include "platform/exit_signals.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace vantor::platform {
namespace {

sigset_t exit_set() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGHUP);
  return set;
}

// The pipe from the signal handler to the watching thread. A handler can reach nothing but
// process-wide state, so this is the one place that keeps some; it is set once, before any
// handler is installed, and never changes afterwards.
struct ReportPipe {
  int read_fd = -1;
  int write_fd = -1;
};
ReportPipe& report_pipe() {
  static ReportPipe pipe;
  return pipe;
}

void report_exit_signal(int sig) {
  const int saved = errno;
  const auto byte = static_cast<unsigned char>(sig);
  ssize_t written = ::write(report_pipe().write_fd, &byte, 1);
  (void)written;  // a full pipe already holds a request to exit
  errno = saved;
}

}  // namespace

void block_exit_signals() {
  ::signal(SIGPIPE, SIG_IGN);
  // Libraries start threads of their own before main runs (the JavaScript engine does), and those
  // do not have the signals blocked: without a handler a signal that lands there ends the process
  // at once. The handler sends every exit signal, wherever it lands, to the watching thread.
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) == 0) {
    ::fcntl(fds[1], F_SETFL, ::fcntl(fds[1], F_GETFL) | O_NONBLOCK);
    report_pipe() = {fds[0], fds[1]};
    struct sigaction sa {};
    sa.sa_handler = report_exit_signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
  }
  sigset_t set = exit_set();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void watch_exit_signals(std::function<void(int)> on_signal) {
  std::thread([cb = std::move(on_signal)] {
    sigset_t set = exit_set();
    const int fd = report_pipe().read_fd;
    if (fd < 0) {
      for (;;) {
        int sig = 0;
        if (sigwait(&set, &sig) == 0) cb(sig);
      }
    }
    // This thread always takes the signals, so one never waits blocked in every thread.
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    for (;;) {
      unsigned char sig = 0;
      const ssize_t n = ::read(fd, &sig, 1);
      if (n == 1) {
        cb(sig);
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else {
        return;
      }
    }
  }).detach();
}

}  // namespace vantor::platform
