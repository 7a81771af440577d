// How far a track's device clock ran from the recording timeline, and whether to correct it.
#pragma once

#include <cstdint>
#include <optional>

namespace vantor::capture {

struct TrackLength {
  bool has_position = false;
  int64_t next_position = 0;  // ticks
  uint64_t frames = 0;
};

struct DriftDecision {
  double ppm = 0.0;
  std::optional<double> correction;  // actual / expected, when corrected
  bool report = false;               // write the drift diagnostic
};

// Samples the timeline holds for `recorded` ticks.
int64_t expected_samples(int64_t recorded_ticks);
DriftDecision decide_drift(int64_t recorded_ticks, const TrackLength& track);

}  // namespace vantor::capture
