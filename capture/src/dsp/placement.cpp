/*
 * Turns a block's timestamp into silence to insert or samples to drop, carrying the expected next
 * start from call to call. In steady flow gaps of up to 20 ms are ignored and nothing is cut;
 * otherwise the block is placed exactly.
 */
#include "dsp/placement.hpp"

#include <algorithm>

#include "dsp/samples.hpp"

namespace vantor::capture {

Placement place_block(PlacementState& s, std::optional<int64_t> timestamp, size_t n, uint64_t epoch,
                      bool discontinuity) {
  Placement p;
  const int64_t base = s.has_position ? s.expected : 0;
  const int64_t start = timestamp.value_or(base);
  const int64_t dur = samples_to_ticks(static_cast<int64_t>(n));
  const bool exact = !s.has_position || discontinuity || epoch != s.last_epoch || s.overlapped;
  if (!exact) {
    const int64_t gap = start - s.expected;
    s.overlapped = false;
    if (gap > kSteadyGapTicks) p.zeros = ticks_to_samples(gap);
    s.expected = start + dur;
  } else {
    const int64_t gap = start - base;
    const int64_t end = start + dur;
    // A block wholly inside written time keeps the next one exact too, as `expected` stays at
    // base.
    s.overlapped = end <= base;
    s.expected = std::max(end, base);
    if (gap >= 0) {
      p.zeros = ticks_to_samples(gap);
    } else {
      int64_t cut = ticks_to_samples(-gap);
      p.skip = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(n), cut));
    }
  }
  s.has_position = true;
  s.last_epoch = epoch;
  return p;
}

}  // namespace vantor::capture
