/*
 * Decides which windows to keep: it derives a threshold for each channel from its own quiet
 * windows, then scans for long stretches where both channels stay at or below theirs.
 */
#include "trim/trim_plan.hpp"

#include <algorithm>

namespace vantor::trim {
namespace {

float threshold(std::vector<float> levels) {
  // The level a tenth of the way up the sorted list stands for the background; levels must not be
  // empty.
  size_t idx = levels.size() / 10;
  std::nth_element(levels.begin(), levels.begin() + static_cast<std::ptrdiff_t>(idx), levels.end());
  // A background of -60 dB gives -53; one of -80 gives -73, raised to -65.
  float t = levels[idx] + 7.0f;
  return std::clamp(t, -65.0f, -35.0f);
}

}  // namespace

std::optional<TrimPlan> plan_silence_trim(const std::vector<LevelPair>& levels, uint64_t window) {
  const size_t n = levels.size();
  if (n == 0 || window == 0) return std::nullopt;
  std::vector<float> channel(n);
  for (size_t i = 0; i < n; ++i) channel[i] = levels[i].mic;
  const float mic_t = threshold(channel);
  for (size_t i = 0; i < n; ++i) channel[i] = levels[i].sys;
  const float sys_t = threshold(std::move(channel));

  TrimPlan plan;
  plan.window = window;
  plan.keep.assign(n, true);
  size_t k = 0;
  while (k < n) {
    auto active = [&](size_t i) { return levels[i].mic > mic_t || levels[i].sys > sys_t; };
    if (active(k)) {
      ++k;
      continue;
    }
    size_t p = k;
    while (k < n && !active(k)) ++k;
    size_t q = k;
    // A silence of 440 windows stays whole; one of 441 loses 441 - 140 = 301.
    if (q - p > kLongSilenceWindows) {
      for (size_t i = p + kSilenceEdgeWindows; i < q - kSilenceEdgeWindows; ++i)
        plan.keep[i] = false;
      plan.dropped += q - p - 2 * kSilenceEdgeWindows;
    }
  }
  if (plan.dropped == 0) return std::nullopt;
  return plan;
}

float trimmed_seconds(uint64_t dropped) {
  return static_cast<float>(dropped) * 10.0f / 1000.0f;
}

}  // namespace vantor::trim
