#include "platform/exit_signals.hpp"

#include <signal.h>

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
}  // namespace

void block_exit_signals() {
  ::signal(SIGPIPE, SIG_IGN);
  sigset_t set = exit_set();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void watch_exit_signals(std::function<void(int)> on_signal) {
  std::thread([cb = std::move(on_signal)] {
    sigset_t set = exit_set();
    for (;;) {
      int sig = 0;
      if (sigwait(&set, &sig) == 0) cb(sig);
    }
  }).detach();
}

}  // namespace vantor::platform
