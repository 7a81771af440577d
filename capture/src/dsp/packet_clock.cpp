#include "dsp/packet_clock.hpp"

#include <algorithm>
#include <cstdlib>

#include "dsp/samples.hpp"

namespace vantor::capture {

int64_t PacketClock::elapsed(uint64_t frames) const {
  return round_saturating(static_cast<double>(frames) * 10'000'000.0 / rate_);
}

std::optional<int64_t> PacketClock::next(uint32_t frames, std::optional<int64_t> estimate, bool brk,
                                         int64_t latest) {
  // A monitor's server estimate is when the sink will play the frame, which can lie ahead of
  // its reading.
  if (estimate) estimate = std::min(*estimate, latest);
  if ((brk || !anchor_) && estimate) {
    anchor_ = *estimate;
    frames_ = 0;
    sign_ = 0;
  }
  if (!anchor_) return std::nullopt;
  int64_t position = *anchor_ + elapsed(frames_);
  if (estimate) {
    watch(position, *estimate - position, frames);
    if (sign_ != 0 && parted_ticks_ >= kClockPartingTicks) {
      // Moved by the smallest deviation of the parting: the part of it that every estimate
      // agreed on, which a late wake-up cannot have added.
      *anchor_ += smallest_;
      position += smallest_;
      sign_ = 0;
    }
  }
  if (position > latest) {
    // Moved back for good rather than cut back once when stamped: a cut packet ends where the
    // next one does not start, and the writer fills that gap with silence at every read.
    *anchor_ -= position - latest;
    position = latest;
  }
  frames_ += frames;
  return position;
}

void PacketClock::watch(int64_t position, int64_t deviation, uint32_t frames) {
  const int64_t since = position - *anchor_;
  const int64_t bound = kClockSlackTicks + static_cast<int64_t>(since * kClockDriftBound);
  const int sign = deviation > bound ? 1 : deviation < -bound ? -1 : 0;
  if (sign == 0 || sign != sign_) {
    sign_ = sign;
    parted_ticks_ = 0;
    smallest_ = deviation;
  }
  if (sign == 0) return;
  if (std::llabs(deviation) < std::llabs(smallest_)) smallest_ = deviation;
  parted_ticks_ += elapsed(frames);
}

}  // namespace vantor::capture
