// SIGTERM, SIGINT and SIGHUP (log-out) become ordinary exit requests, so a running recording is
// stopped and saved; SIGPIPE is ignored so a write to a dead helper is an error, not a crash.
#pragma once

#include <functional>

namespace vantor::platform {

// Call first thing in main, before any thread exists: blocks the exit signals in every thread
// that follows and ignores SIGPIPE.
void block_exit_signals();
// Starts a detached thread that calls on_signal(signal number) for each exit signal.
void watch_exit_signals(std::function<void(int)> on_signal);

}  // namespace vantor::platform
