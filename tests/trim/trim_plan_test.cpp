#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "trim/energy_track.hpp"
#include "trim/trim_plan.hpp"

namespace {

using vantor::trim::LevelPair;
using vantor::trim::plan_silence_trim;

std::vector<LevelPair> run(std::vector<LevelPair> v, size_t n, LevelPair p) {
  v.insert(v.end(), n, p);
  return v;
}

constexpr LevelPair kLoud{-20.0f, -120.0f};
constexpr LevelPair kQuiet{-90.0f, -120.0f};

TEST(TrimPlan, LongSilenceTable) {
  struct Case {
    size_t lead, silent, tail;
    uint64_t dropped;  // 0 = no plan
  } cases[] = {
      {100, 440, 100, 0},                         // exactly 440 windows stay whole
      {100, 441, 100, 301},                       // 441 lose all but 70 at each end
      {100, 1000, 100, 860}, {0, 600, 100, 460},  // a run at the very start keeps its outer 70 too
      {100, 600, 0, 460},
  };
  for (const Case& c : cases) {
    auto levels = run(run(run({}, c.lead, kLoud), c.silent, kQuiet), c.tail, kLoud);
    auto plan = plan_silence_trim(levels, 480);
    if (c.dropped == 0) {
      EXPECT_FALSE(plan.has_value()) << c.silent;
      continue;
    }
    ASSERT_TRUE(plan.has_value()) << c.silent;
    EXPECT_EQ(plan->dropped, c.dropped);
    EXPECT_EQ(plan->window, 480u);
    ASSERT_EQ(plan->keep.size(), levels.size());
    for (size_t k = 0; k < levels.size(); ++k) {
      const bool inner = k >= c.lead + 70 && k < c.lead + c.silent - 70;
      ASSERT_EQ(plan->keep[k], !inner) << "window " << k << " of case " << c.silent;
    }
  }
}

TEST(TrimPlan, DigitalSilenceKeepsOnlyBothEnds) {
  auto plan = plan_silence_trim(run({}, 1000, {-120.0f, -120.0f}), 480);
  ASSERT_TRUE(plan.has_value());
  EXPECT_EQ(plan->dropped, 860u);
  EXPECT_TRUE(plan->keep[69]);
  EXPECT_FALSE(plan->keep[70]);
  EXPECT_FALSE(plan->keep[929]);
  EXPECT_TRUE(plan->keep[930]);
  EXPECT_FALSE(plan_silence_trim({}, 480).has_value());
}

TEST(TrimPlan, EitherChannelKeepsAWindowActive) {
  // Speech only on the system channel during the mic's silence: nothing is dropped.
  auto levels = run(run(run({}, 100, kLoud), 600, {-90.0f, -20.0f}), 100, kLoud);
  EXPECT_FALSE(plan_silence_trim(levels, 480).has_value());
}

TEST(TrimPlan, ThresholdIsHeldBetweenMinus65AndMinus35) {
  // Loud throughout: 10th percentile -30 would give -23; held at -35, so -36 dB windows are
  // inactive and -34 dB windows active.
  auto quiet_ok =
      run(run(run({}, 500, {-30.0f, -30.0f}), 500, {-36.0f, -36.0f}), 100, {-30.0f, -30.0f});
  auto plan = plan_silence_trim(quiet_ok, 480);
  ASSERT_TRUE(plan.has_value());
  EXPECT_EQ(plan->dropped, 360u);
  auto loud =
      run(run(run({}, 500, {-30.0f, -30.0f}), 500, {-34.0f, -34.0f}), 100, {-30.0f, -30.0f});
  EXPECT_FALSE(plan_silence_trim(loud, 480).has_value());
  // A -90 dB floor gives -83, raised to -65: -70 dB windows are then silence too.
  auto floor =
      run(run(run({}, 100, {-90.0f, -120.0f}), 600, {-70.0f, -120.0f}), 100, {-90.0f, -120.0f});
  plan = plan_silence_trim(floor, 480);
  ASSERT_TRUE(plan.has_value());
  EXPECT_EQ(plan->dropped, 660u);
}

TEST(EnergyTrack, WindowsAndPartialLastWindow) {
  vantor::trim::EnergyTrack t(44100);
  EXPECT_EQ(t.window(), 440u);
  for (int i = 0; i < 440 + 10; ++i) t.push_frame(16384, 0);
  ASSERT_EQ(t.energies().size(), 1u);
  t.flush_window();
  ASSERT_EQ(t.energies().size(), 2u);
  // Half scale square: 10*log10(0.25) = -6.02 dB; silence is -120.
  EXPECT_NEAR(t.energies()[0].mic, -6.0206f, 1e-3);
  EXPECT_NEAR(t.energies()[1].mic, -6.0206f, 1e-3);
  EXPECT_EQ(t.energies()[0].sys, -120.0f);
  EXPECT_EQ(vantor::trim::EnergyTrack(1999).window(), 10u);
  EXPECT_EQ(vantor::trim::EnergyTrack(16000).window(), 160u);
}

// Blocks of frames give the levels of frames pushed one by one, to the last bit: at common rates
// (integer sums) and at a rate whose windows are too long for an exact sum.
TEST(EnergyTrack, BlocksGiveTheLevelsOfSingleFrames) {
  std::mt19937 gen(11);
  std::uniform_int_distribution<int> any(-32768, 32767);
  for (const uint32_t rate : {48000u, 44100u, 8000u, 1000000000u}) {
    const size_t frames = rate > 1000000u ? 9000000 : 100000;
    std::vector<int16_t> samples(2 * frames);
    for (size_t i = 0; i < samples.size(); ++i) {
      // Full-scale stretches, silence and noise.
      const size_t part = i / 20000 % 3;
      samples[i] = static_cast<int16_t>(part == 0 ? -32768 : (part == 1 ? 0 : any(gen)));
    }
    vantor::trim::EnergyTrack one(rate), blocks(rate);
    for (size_t k = 0; k < frames; ++k) one.push_frame(samples[2 * k], samples[2 * k + 1]);
    for (size_t at = 0, step = 1; at < frames; step = step * 7 % 5003 + 1) {
      const size_t n = std::min(step, frames - at);
      blocks.push_frames(samples.data() + 2 * at, n);
      at += n;
    }
    one.flush_window();
    blocks.flush_window();
    ASSERT_EQ(one.energies().size(), blocks.energies().size()) << rate;
    ASSERT_FALSE(one.energies().empty());
    for (size_t w = 0; w < one.energies().size(); ++w) {
      ASSERT_EQ(one.energies()[w].mic, blocks.energies()[w].mic) << rate << " window " << w;
      ASSERT_EQ(one.energies()[w].sys, blocks.energies()[w].sys) << rate << " window " << w;
    }
  }
}

// Runs handed out chunk by chunk keep exactly the frames of kept windows and every frame past the
// planned ones, whatever the chunks, each run within one window.
TEST(TrimPlan, KeptRunsFollowTheWindowsAcrossChunks) {
  vantor::trim::TrimPlan plan;
  plan.window = 3;
  plan.keep = {true, false, false, true, false};
  plan.dropped = 3;
  std::vector<uint64_t> expect;
  for (uint64_t k = 0; k < 40; ++k) {
    if (k / 3 >= plan.keep.size() || plan.keep[k / 3]) expect.push_back(k);
  }
  for (const std::vector<size_t>& chunks :
       std::vector<std::vector<size_t>>{{40}, {1}, {2, 5}, {3}, {7, 1, 11}}) {
    vantor::trim::KeptRuns runs(plan);
    std::vector<uint64_t> kept;
    for (uint64_t at = 0, c = 0; at < 40; ++c) {
      const size_t n = std::min<uint64_t>(chunks[c % chunks.size()], 40 - at);
      runs.next(n, [&](size_t first, size_t run, bool keep) {
        EXPECT_EQ((at + first) / 3, (at + first + run - 1) / 3) << "a run spans two windows";
        for (size_t i = 0; keep && i < run; ++i) kept.push_back(at + first + i);
      });
      at += n;
    }
    EXPECT_EQ(kept, expect) << chunks.size() << " chunk sizes from " << chunks[0];
  }
}

TEST(TrimPlan, ReportedSecondsCountTenMillisecondsPerWindow) {
  EXPECT_EQ(vantor::trim::trimmed_seconds(301), 3.01f);
}

}  // namespace
