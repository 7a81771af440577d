// What the helper's modes run on: the clock, the two output streams, the audio system and
// standard input.
#pragma once

#include "audio/audio_system.hpp"
#include "base/clock.hpp"
#include "base/console.hpp"

namespace vantor::capture {

inline constexpr int64_t kStartWaitTicks = 10 * kTicksPerSecond;
// A capture thread's first open gives up this long before the start wait does, so its result
// (an open that failed in time) still arrives.
inline constexpr int64_t kStartReportMarginTicks = 1 * kTicksPerSecond;

struct Runtime {
  const Clock& clock;
  Console& console;
  AudioSystemFactory& audio;
  int stdin_fd = 0;
};

}  // namespace vantor::capture
