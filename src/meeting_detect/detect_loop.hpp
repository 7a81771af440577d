// The meeting detection thread: a pass every 1.5 s that opens, updates and closes the overlay
// while no recording runs, watches the recorded call while one runs, and feeds the
// recording-end question.
#pragma once

#include <chrono>
#include <string>

namespace vantor::shell {
class App;
}

namespace vantor::meeting_detect {

inline constexpr std::chrono::milliseconds kPassInterval{1500};
inline constexpr uint32_t kOpenAfterPasses = 2;  // browsers and chat
inline constexpr uint32_t kEndedAfterPasses = 6;
inline constexpr uint32_t kCloseAfterPasses = 46;
inline constexpr uint32_t kDismissClearPasses = 20;

// What the loop keeps between passes for itself.
struct LoopMemory {
  std::string last_logged_summary;
};

// One pass, without the sleep before it.
void run_detection_pass(shell::App& app, LoopMemory& memory);

// Sleeps the interval on the app's clock, then runs a pass; `passes` times.
void run_detection_passes(shell::App& app, LoopMemory& memory, int passes);

// The thread's body; never returns.
[[noreturn]] void meeting_detect_loop(shell::App& app);

// Setup's part: reads "meeting-detection.json" into the state, then starts the thread.
void start_meeting_detection(shell::App& app);

}  // namespace vantor::meeting_detect
