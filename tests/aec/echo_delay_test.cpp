/*
 * Runs the echo delay estimator on synthetic two-party sessions and checks what it reports: the
 * delay, the prominence behind it and the seconds of far end it counted. Most tests build a
 * microphone and a system stream, interleave them and push them through the estimator in memory.
 * Two tests go through WAV files, to check that a file gives the same answer and how much of it is
 * read. The last test needs no audio: it checks how a measured delay becomes a shift of one stream
 * or the other.
 */
#include "aec/echo_delay.hpp"

#include <gtest/gtest.h>

#include "audio_fixtures.hpp"
#include "echo_session.hpp"

namespace {

using vantor::aec::EchoDelay;
using vantor::aec::EchoDelayEstimator;
using vantor::aec::measure_echo_delay;
using vantor::aec::stream_shift;

// Frame i lands at samples 2i (microphone) and 2i + 1 (system). The length comes from mic alone,
// so sys must be at least as long; a longer sys loses its tail.
std::vector<int16_t> interleave(const std::vector<int16_t>& mic, const std::vector<int16_t>& sys) {
  std::vector<int16_t> out;
  out.reserve(mic.size() * 2);
  for (size_t i = 0; i < mic.size(); ++i) {
    out.push_back(mic[i]);
    out.push_back(sys[i]);
  }
  return out;
}

// chunk counts frames, and 0 means one push of the whole recording. The last push is cut to what
// is left, so the length need not be a multiple of chunk.
EchoDelay estimate(uint32_t rate, const std::vector<int16_t>& mic, const std::vector<int16_t>& sys,
                   size_t chunk = 0) {
  EchoDelayEstimator e(rate);
  const auto frames = interleave(mic, sys);
  if (chunk == 0) chunk = mic.size();
  for (size_t at = 0; at < mic.size(); at += chunk) {
    // at counts frames but the buffer holds two samples for each, hence the factor 2: with chunk
    // 4096 the second push starts at sample 8192.
    e.push(frames.data() + 2 * at, std::min(chunk, mic.size() - at));
  }
  return e.finish();
}

TEST(EchoDelay, FindsTheDelayOfASpeechEchoFromNoneToASecond) {
  const auto& voices = fixtures::session_voices();
  // echo_scale is an amplitude factor: 0.0316 is about 10^(-30/20), and the 0.1 of the last case
  // is 20 dB down.
  struct Case {
    double delay_ms;
    float echo_scale;
    float noise;
  } cases[] = {
      {0, 1, 0},
      {37, 1, 0},
      {100, 1, 0},
      {250, 1, 0},
      {500, 1, 0},
      {900, 1, 0},
      {250, 0.0316f, 0.0003f},  // 30 dB weaker, over a noise floor
      {420, 0.1f, 0},
  };
  for (const Case& c : cases) {
    const auto s = fixtures::echo_session(voices, c.delay_ms, 7, c.echo_scale, c.noise);
    const EchoDelay d = estimate(fixtures::kSessionRate, s.mic, s.sys);
    // This must be an ASSERT, as the next check dereferences the optional.
    ASSERT_TRUE(d.delay_ms) << c.delay_ms << " prominence " << d.prominence;
    EXPECT_NEAR(*d.delay_ms, c.delay_ms, 3.0) << "scale " << c.echo_scale;
    // A found echo has to reach 6.0 while the sessions without one in the next test stay under
    // 5.0, so the two outcomes are kept a clear step apart.
    EXPECT_GE(d.prominence, 6.0);
    EXPECT_DOUBLE_EQ(d.far_s, 20.0);  // five 4 s blocks with far-end speech
  }
}

TEST(EchoDelay, WithoutAClearEchoThereIsNoEstimate) {
  const auto& voices = fixtures::session_voices();
  const size_t rate = fixtures::kSessionRate;
  struct Case {
    const char* name;
    std::vector<int16_t> mic, sys;
  };
  std::vector<Case> cases;
  {
    const auto s = fixtures::echo_session(voices, 250, 7, 0.0f);  // headphones
    cases.push_back({"no echo", s.mic, s.sys});
    const auto n = fixtures::echo_session(voices, 250, 7, 0.0f, 0.003f);
    cases.push_back({"no echo, noisy microphone", n.mic, n.sys});
    cases.push_back({"no far end", s.mic, std::vector<int16_t>(s.mic.size(), 0)});
    cases.push_back({"far end only line noise", s.mic,
                     fixtures::to_i16(fixtures::noise(s.mic.size(), 0.0003f, 3))});
    // Far-end speech and its echo, but only 6 s of it: one block is no vote.
    const auto e = fixtures::echo_session(voices, 250, 7);
    // By the 4 s blocks of the test above, six seconds hold only one full block.
    cases.push_back({"too short", std::vector<int16_t>(e.mic.begin(), e.mic.begin() + 6 * rate),
                     std::vector<int16_t>(e.sys.begin(), e.sys.begin() + 6 * rate)});
  }
  // The near end takes seeds 101 to 104 and the far end 1 to 4, so the two parties never share a
  // seed.
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    // Both parties talking all the time, unrelated: the slow swells of bursty speech alike.
    const size_t n = rate * 30;
    cases.push_back({"unrelated bursts",
                     fixtures::to_i16(fixtures::speech_like(n, rate, 0.5f, seed + 100)),
                     fixtures::to_i16(fixtures::speech_like(n, rate, 0.5f, seed))});
  }
  for (const Case& c : cases) {
    const EchoDelay d = estimate(rate, c.mic, c.sys);
    EXPECT_FALSE(d.delay_ms) << c.name << ": " << d.delay_ms.value_or(-1);
    EXPECT_LT(d.prominence, 5.0) << c.name;
  }
  // Index 2 is the "no far end" case, so a case inserted before it would move this check to the
  // wrong streams.
  EXPECT_EQ(estimate(rate, cases[2].mic, cases[2].sys).far_s, 0.0);
}

// 8000 Hz is the lowest rate that gives an estimate; 7999 Hz, with the same 180 ms echo, must give
// none.
TEST(EchoDelay, WorksAtTheCancellersRatesAndNotBelow) {
  struct Case {
    uint32_t rate;
    double delay_ms;
    bool found;
  } cases[] = {{8000, 180, true},
               {16000, 75, true},
               {44100, 333, true},
               {96000, 120, true},
               {7999, 180, false}};
  for (const Case& c : cases) {
    const auto s = fixtures::echo_session(fixtures::session_voices(c.rate), c.delay_ms, 5);
    const EchoDelay d = estimate(c.rate, s.mic, s.sys);
    ASSERT_EQ(d.delay_ms.has_value(), c.found) << c.rate << " prominence " << d.prominence;
    if (c.found) {
      EXPECT_NEAR(*d.delay_ms, c.delay_ms, 3.0) << c.rate;
    }
  }
}

TEST(EchoDelay, TheSameWhateverTheChunksAndFromAFile) {
  const auto s = fixtures::echo_session(fixtures::session_voices(), 180, 3);
  const EchoDelay whole = estimate(fixtures::kSessionRate, s.mic, s.sys);
  ASSERT_TRUE(whole.delay_ms);
  // Single frames, an odd size and a power of two cut the stream at different places. The results
  // are compared for equality, not nearness, so state carried between pushes may not depend on the
  // cuts.
  for (size_t chunk : {1, 97, 4096}) {
    const EchoDelay d = estimate(fixtures::kSessionRate, s.mic, s.sys, chunk);
    ASSERT_TRUE(d.delay_ms) << chunk;
    EXPECT_EQ(*d.delay_ms, *whole.delay_ms) << chunk;
    EXPECT_EQ(d.prominence, whole.prominence) << chunk;
  }
  fixtures::TempDir dir;
  fixtures::write_stereo16(dir.file("r.wav"), fixtures::kSessionRate, s.mic, s.sys);
  const EchoDelay from_file = measure_echo_delay(dir.file("r.wav"));
  ASSERT_TRUE(from_file.delay_ms);
  EXPECT_EQ(*from_file.delay_ms, *whole.delay_ms);

  // What the echo stage's own pass will refuse gives no estimate here.
  EXPECT_FALSE(measure_echo_delay(dir.file("missing.wav")).delay_ms);
  fixtures::write_wav(dir.file("mono.wav"), {1, 48000, 16, false, {}}, {1, 2, 3});
  EXPECT_FALSE(measure_echo_delay(dir.file("mono.wav")).delay_ms);
  std::vector<int32_t> interleaved;
  for (size_t i = 0; i < s.mic.size(); ++i) {
    interleaved.push_back(s.mic[i]);
    interleaved.push_back(s.sys[i]);
  }
  // The header below declares 4 bytes for each frame of the session (two 16-bit channels), and
  // after the halving only 2 of those 4 are in the file.
  interleaved.resize(interleaved.size() / 2);  // the header declares twice what is there
  fixtures::write_wav(dir.file("short.wav"),
                      {2, 48000, 16, false, static_cast<uint32_t>(s.mic.size() * 4)}, interleaved);
  EXPECT_FALSE(measure_echo_delay(dir.file("short.wav")).delay_ms);
}

TEST(EchoDelay, GoesByTheFirstTwoMinutesOfFarEndAndReadsNoFurther) {
  // Four minutes with the echo 200 ms late (40 s of far end each), then 450 ms (a device change),
  // then a header that promises more than the file holds.
  const auto& voices = fixtures::session_voices();
  const auto early = fixtures::echo_session(voices, 200, 7);
  const auto late = fixtures::echo_session(voices, 450, 7);
  std::vector<int32_t> samples;
  // Eight early rounds come first. At the 20 s of far end that the first test counts in a session,
  // they hold about 160 s, more than the 128 s expected below, so the late rounds should never be
  // reached.
  for (int r = 0; r < 12; ++r) {
    const auto& s = r < 8 ? early : late;
    for (size_t i = 0; i < s.mic.size(); ++i) {
      samples.push_back(s.mic[i]);
      samples.push_back(s.sys[i]);
    }
  }
  fixtures::TempDir dir;
  // Two bytes for each sample, plus 48000 * 4 bytes: one second of 16-bit stereo more than is
  // written. Reading to the end would meet the shortage that gets short.wav refused above, so an
  // estimate here also shows that reading stopped earlier.
  const auto declared = static_cast<uint32_t>(samples.size() * 2 + 48000 * 4);
  fixtures::write_wav(dir.file("long.wav"), {2, 48000, 16, false, declared}, samples);
  const EchoDelay d = measure_echo_delay(dir.file("long.wav"));
  ASSERT_TRUE(d.delay_ms);
  EXPECT_NEAR(*d.delay_ms, 200.0, 3.0);
  // 128 s is 32 blocks of 4 s.
  EXPECT_DOUBLE_EQ(d.far_s, 128.0);
}

// The distance from 40 ms is turned into samples and delays one stream only. A 250 ms echo at
// 48000 Hz delays the render side by 210 * 48 = 10080; one of 12.5 ms delays the capture side by
// 27.5 * 48 = 1320. At exactly 40 ms, or with no estimate, neither moves.
TEST(EchoDelay, TheStreamsAreShiftedToPutTheEcho40MsLate) {
  struct Case {
    std::optional<double> delay_ms;
    uint32_t rate;
    size_t render_delay, capture_delay;
  } cases[] = {
      {std::nullopt, 48000, 0, 0}, {40.0, 48000, 0, 0},    {250.0, 48000, 10080, 0},
      {0.0, 48000, 0, 1920},       {12.5, 48000, 0, 1320}, {1000.0, 44100, 42336, 0},
  };
  for (const Case& c : cases) {
    EchoDelay d;
    d.delay_ms = c.delay_ms;
    const auto shift = stream_shift(d, c.rate);
    EXPECT_EQ(shift.render_delay, c.render_delay) << c.delay_ms.value_or(-1);
    EXPECT_EQ(shift.capture_delay, c.capture_delay) << c.delay_ms.value_or(-1);
  }
}

}  // namespace
