// Which 10 ms windows survive the silence trim.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "trim/energy_track.hpp"

namespace vantor::trim {

// Silences of more windows than this lose their inner part; this many stay at each end.
inline constexpr uint64_t kLongSilenceWindows = 440;
inline constexpr uint64_t kSilenceEdgeWindows = 70;

struct TrimPlan {
  std::vector<bool> keep;  // one flag per window
  uint64_t window = 0;     // frames per window
  uint64_t dropped = 0;    // windows whose flag is false, at least 1

  // Whether frame k (from 0) is written: frames past the planned windows always are.
  bool keeps_frame(uint64_t k) const {
    uint64_t w = k / window;
    return w >= keep.size() || keep[w];
  }
};

// None when there are no levels or nothing is to be dropped.
std::optional<TrimPlan> plan_silence_trim(const std::vector<LevelPair>& levels, uint64_t window);

// Seconds reported for a plan: every dropped window counts as 10 ms whatever the rate.
float trimmed_seconds(uint64_t dropped);

}  // namespace vantor::trim
