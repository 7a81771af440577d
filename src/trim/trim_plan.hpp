// Which 10 ms windows survive the silence trim.
#pragma once

#include <algorithm>
#include <cstddef>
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
};

// Goes through the frames of a file in order, a window's run at a time, and says which runs are
// written: frames past the planned windows always are.
class KeptRuns {
 public:
  explicit KeptRuns(const TrimPlan& plan) : plan_(plan), left_in_window_(plan.window) {}

  // Calls f(first, run, keep) for the next n frames, split where their windows change; frame
  // `first` of these n and the run after it all belong to one window.
  template <class F>
  void next(size_t n, F&& f) {
    for (size_t i = 0; i < n;) {
      const bool keep = window_ >= plan_.keep.size() || plan_.keep[window_];
      const auto run = static_cast<size_t>(std::min<uint64_t>(n - i, left_in_window_));
      left_in_window_ -= run;
      if (left_in_window_ == 0) {
        ++window_;
        left_in_window_ = plan_.window;
      }
      f(i, run, keep);
      i += run;
    }
  }

 private:
  const TrimPlan& plan_;
  uint64_t window_ = 0;
  uint64_t left_in_window_;
};

// None when there are no levels or nothing is to be dropped.
std::optional<TrimPlan> plan_silence_trim(const std::vector<LevelPair>& levels, uint64_t window);

// Seconds reported for a plan: every dropped window counts as 10 ms whatever the rate.
float trimmed_seconds(uint64_t dropped);

}  // namespace vantor::trim
