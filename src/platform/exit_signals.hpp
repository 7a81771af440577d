// SIGTERM, SIGINT and SIGHUP (log-out) become ordinary exit requests, so a running recording is
// stopped and saved; SIGPIPE is ignored so a write to a dead helper is an error, not a crash.
#pragma once

#include <functional>

namespace vantor::platform {

// Call first thing in main: blocks the exit signals in every thread that follows and ignores
// SIGPIPE. Threads that libraries started before main still see the signals; a handler hands
// those to the watcher too, so no exit signal ends the process on the spot.
void block_exit_signals();
// Starts a detached thread that calls on_signal(signal number) for each exit signal.
void watch_exit_signals(std::function<void(int)> on_signal);

}  // namespace vantor::platform
