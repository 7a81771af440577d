// Capture times of the packets of one stream. Consecutive packets follow each other on the
// device's sample clock: each starts where the one before it ended. The server's own estimate
// of a packet's capture time (the wall clock minus its latency) is late whenever the reader woke
// up late, so it only anchors the sample clock: at the first packet, after a break in the data
// (a hole, an overflow, a reopen), and when the two clocks part for good.
#pragma once

#include <cstdint>
#include <optional>

namespace vantor::capture {

// How far the sample clock may part from the estimates before it is re-anchored: a fixed slack
// plus the largest device drift that the stop's drift correction still treats as drift, so
// that drift within that range stays in the track for the correction to measure.
inline constexpr int64_t kClockSlackTicks = 2'000'000;  // 200 ms
inline constexpr double kClockDriftBound = 2000e-6;
// A parting counts once every estimate over this much audio lay beyond the bound on one side;
// a single late wake-up does not.
inline constexpr int64_t kClockPartingTicks = 10'000'000;  // 1 s

class PacketClock {
 public:
  explicit PacketClock(uint32_t rate) : rate_(rate) {}

  // The capture time of the next packet's first frame, which then takes `frames` of the sample
  // clock. `estimate`: the server's capture time of that frame, when it has one. `brk`: the data
  // does not continue the previous packet's. `latest`: the latest that frame can have been
  // captured, the packet being in hand; a sample clock beyond it moves back to it. Nothing when
  // there is no anchor yet and no estimate.
  std::optional<int64_t> next(uint32_t frames, std::optional<int64_t> estimate, bool brk,
                              int64_t latest);

  // The ticks that `frames` last at the stream's rate.
  int64_t elapsed(uint64_t frames) const;

 private:
  void watch(int64_t position, int64_t deviation, uint32_t frames);

  uint32_t rate_;
  std::optional<int64_t> anchor_;
  uint64_t frames_ = 0;  // frames since the anchor
  // The current parting: its side, the audio it has lasted and its smallest deviation.
  int sign_ = 0;
  int64_t parted_ticks_ = 0;
  int64_t smallest_ = 0;
};

}  // namespace vantor::capture
