// Where a captured block lands in its track: how much silence goes before it and how many of
// its leading samples repeat time already written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace vantor::capture {

struct PlacementState {
  bool has_position = false;
  int64_t expected = 0;  // where the next block should start, in ticks
  uint64_t last_epoch = 0;
  bool overlapped = false;
};

struct Placement {
  int64_t zeros = 0;  // silent samples to write first
  size_t skip = 0;    // leading block samples to leave out
};

inline constexpr int64_t kSteadyGapTicks = 200'000;  // 20 ms

Placement place_block(PlacementState& s, std::optional<int64_t> timestamp, size_t n, uint64_t epoch,
                      bool discontinuity);

}  // namespace vantor::capture
