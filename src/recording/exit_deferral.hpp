// An exit requested while a recording or a post-pass finishes is deferred until the work is
// safe, with a watchdog that ends the program if it takes too long.
#pragma once

#include <chrono>

#include "shell/app.hpp"

namespace vantor::recording {

inline constexpr int kRestartExitCode = 2147483647;
inline constexpr std::chrono::seconds kRecordingExitWatchdog{90};
inline constexpr std::chrono::seconds kPostpassExitWatchdog{600};

void on_run_event(shell::App& app, shell::RunEvent& event);

}  // namespace vantor::recording
