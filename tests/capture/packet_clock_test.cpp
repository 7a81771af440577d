// Capture times of a stream's packets, fed through the writer's placement: a scripted reader
// that wakes late, takes packets in batches and meets a hole must leave no silence the device
// did not have.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "dsp/packet_clock.hpp"
#include "dsp/placement.hpp"

using namespace vantor::capture;

namespace {

constexpr int64_t kSecond = 10'000'000;
constexpr uint32_t kPacket = 2400;  // 50 ms at 48 kHz

// One packet as the reader sees it: its true capture time, what the server estimates for it,
// and whether it follows a break in the data.
struct Seen {
  uint32_t frames = kPacket;
  int64_t truth = 0;
  std::optional<int64_t> estimate;
  bool brk = false;
  int64_t latest = INT64_MAX;  // read long after it ended
};

struct Track {
  int64_t zeros = 0;
  int64_t skipped = 0;
  int64_t frames = 0;
  std::vector<int64_t> stamps;
};

Track play(const std::vector<Seen>& packets) {
  PacketClock clock(48000);
  PlacementState state;
  Track t;
  for (const Seen& p : packets) {
    const auto at = clock.next(p.frames, p.estimate, p.brk, p.latest);
    t.stamps.push_back(at.value_or(-1));
    const Placement pl = place_block(state, at, p.frames, 0, p.brk);
    t.zeros += pl.zeros;
    t.skipped += static_cast<int64_t>(pl.skip);
    t.frames += pl.zeros + static_cast<int64_t>(p.frames - pl.skip);
  }
  return t;
}

// `seconds` of 50 ms packets from `start`, read two per 100 ms wait; the waits listed in `late`
// wake up that much later, and every packet taken then is estimated that much later than it
// was captured (the reader's clock ran on while its latency figure did not).
std::vector<Seen> stream(int64_t start, int seconds,
                         const std::vector<std::pair<int, int64_t>>& late, double device_ppm = 0) {
  std::vector<Seen> out;
  const int count = seconds * 20;
  for (int k = 0; k < count; ++k) {
    Seen s;
    s.truth = start + static_cast<int64_t>(k * 500'000 * (1.0 - device_ppm * 1e-6));
    int64_t error = 0;
    for (const auto& [wait, by] : late) {
      if (k / 2 == wait) error = by;
    }
    s.estimate = s.truth + error;
    out.push_back(s);
  }
  return out;
}

}  // namespace

TEST(PacketClock, LateWakeUpsAndBatchesAddNoSilence) {
  // Late by 30 ms to 1.5 s, alone and in a row; each late wait's packets come in one batch.
  const auto packets = stream(kSecond, 20,
                              {{5, 300'000},
                               {17, 8'000'000},
                               {18, 15'000'000},
                               {40, 2'000'000},
                               {41, 12'000'000},
                               {42, 9'000'000},
                               {90, 15'000'000}});
  const Track t = play(packets);
  // The first packet is placed exactly at its time; nothing else adds silence or loses audio.
  EXPECT_EQ(t.zeros, 48000);
  EXPECT_EQ(t.skipped, 0);
  EXPECT_EQ(t.frames, 48000 + 400 * kPacket);
  for (size_t i = 0; i < packets.size(); ++i) {
    ASSERT_EQ(t.stamps[i], packets[i].truth) << "packet " << i;
  }
}

TEST(PacketClock, HoleBecomesExactPlacementAtItsEstimate) {
  auto packets = stream(0, 4, {{10, 6'000'000}});
  // A hole of 300 ms at packet 40 (2 s): it is silence the server hands over, and the data after
  // it resumes where the server says.
  Seen hole{14400, 2 * kSecond, 2 * kSecond, true};
  std::vector<Seen> all(packets.begin(), packets.begin() + 40);
  all.push_back(hole);
  for (size_t k = 40; k < packets.size(); ++k) {
    Seen s = packets[k];
    s.truth += 3'000'000;
    *s.estimate += 3'000'000;
    all.push_back(s);
  }
  const Track t = play(all);
  EXPECT_EQ(t.zeros, 0);
  EXPECT_EQ(t.skipped, 0);
  for (size_t i = 0; i < all.size(); ++i) ASSERT_EQ(t.stamps[i], all[i].truth) << "packet " << i;
}

TEST(PacketClock, BreakWithoutEstimateContinuesTheSampleClock) {
  const Track t = play({{kPacket, 0, 0, false},
                        {kPacket, 500'000, std::nullopt, true},
                        {kPacket, 1'000'000, std::nullopt, false}});
  EXPECT_EQ(t.stamps, (std::vector<int64_t>{0, 500'000, 1'000'000}));
  EXPECT_EQ(play({{kPacket, 0, std::nullopt, false}}).stamps, std::vector<int64_t>{-1});
}

TEST(PacketClock, DriftWithinTheCorrectableRangeStaysInTheTrack) {
  // A device 1000 ppm fast over 200 s: its samples end 0.2 s before the wall clock does, and
  // the track keeps every one of them back to back for the stop's drift measurement.
  const auto packets = stream(0, 200, {}, 1000);
  const Track t = play(packets);
  EXPECT_EQ(t.zeros, 0);
  EXPECT_EQ(t.frames, 4000 * kPacket);
  EXPECT_EQ(t.stamps.back(), 3999 * 500'000);
}

TEST(PacketClock, LastingPartingReanchorsByWhatEveryEstimateAgrees) {
  struct Case {
    const char* name;
    int64_t shift;       // what the device lost (+) or repeated (-) without saying
    int64_t first_late;  // one late wake-up inside the parting
    int64_t want_zeros;  // silence the writer adds
  };
  const Case cases[] = {
      {"lost 500 ms", 5'000'000, 9'000'000, 24000},
      {"repeated 400 ms", -4'000'000, 3'000'000, 0},
      {"lost 150 ms stays", 1'500'000, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto packets = stream(0, 6, {{22, c.first_late}});
    // From packet 40 (2 s) the server's times run `shift` ahead of the sample clock.
    for (size_t k = 40; k < packets.size(); ++k) *packets[k].estimate += c.shift;
    const Track t = play(packets);
    EXPECT_EQ(t.zeros, c.want_zeros);
    EXPECT_EQ(t.skipped, 0);
    const int64_t moved = t.stamps.back() - 119 * 500'000;
    EXPECT_EQ(moved, c.want_zeros || c.shift < 0 ? c.shift : 0);
  }
}

// Packets that the reader gets before the time the server gives them: a monitor's audio comes
// in before the sink plays it (the server's time), and a fast device's sample clock runs ahead
// of the wall clock. Stamped as the capture thread stamps them (never after the reading) and
// placed by the writer, they must add no silence.
TEST(PacketClock, TimesAheadOfTheReadingAddNoSilence) {
  struct Case {
    const char* name;
    int64_t ahead;  // how far the server's time lies after the capture
    double device_ppm;
  };
  const Case cases[] = {
      {"monitor of a sink 45 ms ahead", 450'000, 0},
      {"monitor of a sink 300 ms ahead", 3'000'000, 0},
      {"device 1000 ppm fast", 0, 1000},
  };
  constexpr uint32_t kPiece = 960;  // the server hands over 20 ms at a time
  constexpr int64_t kPieceTicks = 200'000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PacketClock clock(48000);
    PlacementState state;
    int64_t zeros = 0, skipped = 0, written = 0;
    bool first = true;
    int64_t next = 0;  // the next piece to arrive
    // Reads every 100 ms for 60 s, 7 ms after a piece came in.
    for (int64_t now = 1'070'000; now < 60 * kSecond; now += 1'000'000) {
      for (;; ++next) {
        const int64_t truth =
            static_cast<int64_t>(next * kPieceTicks * (1.0 - c.device_ppm * 1e-6));
        if (truth + kPieceTicks > now) break;
        const auto at = clock.next(kPiece, truth + c.ahead, false, now - kPieceTicks);
        ASSERT_TRUE(at);
        const int64_t stamp = std::min(now, *at);
        ASSERT_GE(stamp, truth) << "piece " << next;
        const Placement p = place_block(state, stamp, kPiece, 0, false);
        if (!first) zeros += p.zeros;
        first = false;
        skipped += static_cast<int64_t>(p.skip);
        written += kPiece - static_cast<int64_t>(p.skip);
      }
    }
    EXPECT_EQ(zeros, 0);
    EXPECT_EQ(skipped, 0);
    EXPECT_EQ(written, next * kPiece);
  }
}
