/*
 * Compares the samples a track holds, plus the tail it still lacks, with what the recorded time
 * calls for, and derives a correction ratio when the recording is long enough and the deviation
 * plausible.
 */
#include "dsp/drift.hpp"

#include <algorithm>
#include <cmath>

#include "dsp/samples.hpp"

namespace vantor::capture {
namespace {

constexpr int64_t kMinCorrectedSamples = 5'760'000;  // two minutes
constexpr int64_t kTailTicks = 200'000;

}  // namespace

int64_t expected_samples(int64_t recorded_ticks) {
  return ticks_to_samples(recorded_ticks);
}

DriftDecision decide_drift(int64_t recorded_ticks, const TrackLength& track) {
  const int64_t expected = expected_samples(recorded_ticks);
  int64_t tail = 0;
  if (track.has_position) {
    const int64_t missing = recorded_ticks - track.next_position;
    // Time missing at the end counts as present, so it isn't mistaken for a slow device clock; up
    // to 20 ms is left to count as drift.
    if (missing > kTailTicks) tail = ticks_to_samples(std::max<int64_t>(missing, 0));
  } else {
    tail = ticks_to_samples(std::max<int64_t>(recorded_ticks, 0));
  }
  const double actual = static_cast<double>(track.frames) + static_cast<double>(tail);
  DriftDecision d;
  d.ppm = (actual - static_cast<double>(expected)) / static_cast<double>(expected) * 1'000'000.0;
  if (expected >= kMinCorrectedSamples && actual > 0) {
    d.report = true;
    const double mag = std::fabs(d.ppm);
    // With 5,760,000 expected and 5,760,576 actual, ppm is 100 and the ratio 1.0001.
    if (mag >= 5.0 && mag <= 2000.0) d.correction = actual / static_cast<double>(expected);
  } else if (expected <= 0) {
    d.report = false;
  } else {
    d.report = true;
  }
  return d;
}

}  // namespace vantor::capture
