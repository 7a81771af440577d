// What meeting detection needs to know of the current recording, read from the recording
// states when they are registered.
#pragma once

#include <optional>

namespace vantor::shell {
class App;
}

namespace vantor::meeting_detect {

struct RecordingClockReading {
  double started_at_ms = 0;
  bool paused = false;
};

// Whether the capture helper runs; false when the state is not registered.
bool recording_running(shell::App& app);
// The current recording's clock; none when no recording runs or the state is not registered.
std::optional<RecordingClockReading> recording_clock_reading(shell::App& app);

}  // namespace vantor::meeting_detect
