/*
 * Pins the results of the small dictation helpers: resampling to 16 kHz, turning an RMS value into
 * a level, collecting captured samples and replacing paths in messages. Many comparisons are exact
 * on floats, so a change in rounding can fail a test even if the sound would be the same. Captured
 * audio is fed in by hand, with no microphone or thread.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "dictation/level_meter.hpp"
#include "dictation/redact.hpp"
#include "dictation/resample.hpp"

namespace {

using namespace vantor::dictation;

TEST(Resample, FortyEightKilohertzAveragesThreeSamples) {
  std::vector<float> in(14'400);
  for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<float>(i % 7) - 3.0f;
  auto out = resample_to_16k(in, 48'000);
  ASSERT_EQ(out.size(), 4800u);
  for (size_t i = 0; i < out.size(); ++i) {
    // The first output is (-3 - 2 - 1) / 3 = -2.
    EXPECT_EQ(out[i], ((0.0f + in[3 * i]) + in[3 * i + 1] + in[3 * i + 2]) / 3.0f) << i;
  }
  // 14,399 / 3 is 4799 and a remainder of two samples, which give no output.
  EXPECT_EQ(resample_to_16k(std::vector<float>(14'399), 48'000).size(), 4799u);
}

TEST(Resample, LowerRatesRepeatSamplesAndOddRatesUseWindows) {
  std::vector<float> in(2400);
  for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<float>(i);
  auto out = resample_to_16k(in, 8000);
  ASSERT_EQ(out.size(), 4800u);
  for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i], in[i / 2]) << i;

  std::vector<float> ones(44'100, 1.0f);
  // 44,100 / 16,000 is about 2.76 input samples per output, so windows cannot all be the same
  // size. A constant input shows that each is divided by its own count.
  auto odd = resample_to_16k(ones, 44'100);
  EXPECT_EQ(odd.size(), 16'000u);
  for (float v : odd) EXPECT_EQ(v, 1.0f);

  EXPECT_EQ(resample_to_16k(in, 16'000), in);
  EXPECT_TRUE(resample_to_16k(in, 0).empty());  // never a division by zero
}

TEST(LevelMeter, MapsDecibelsLinearlyBetweenMinus60AndMinus12) {
  EXPECT_EQ(level_from_rms(0.0f), 0.0f);
  // An RMS of 0.01 is -40 dB, which lies 20 dB into the 48 dB range. 1.0 is 0 dB and is clamped to
  // 1; 0.001 is -60 dB, the bottom.
  EXPECT_NEAR(level_from_rms(0.01f), 20.0f / 48.0f, 1e-6);
  EXPECT_EQ(level_from_rms(1.0f), 1.0f);
  EXPECT_EQ(level_from_rms(0.001f), 0.0f);
  // The text carries the short digits of a float, not the longer ones the same value has as a
  // double.
  EXPECT_EQ(level_json(20.0f / 48.0f).dump(), "0.41666666");
  EXPECT_EQ(level_json(0.0f).dump(), "0.0");
}

TEST(LevelMeter, MixesFramesAndEmitsOncePerWindow) {
  std::vector<float> levels;
  // At 48 kHz a window is 2400 frames, which in stereo is 4800 values.
  CaptureBuffer buf(48'000, 2, [&](float lv) { levels.push_back(lv); });
  // A loud window then silence: the second event does not remember the first.
  std::vector<float> loud(2 * 2400, 1.0f), quiet(2 * 2400, 0.0f);
  buf.push_f32(loud.data(), loud.size());
  // 4798 values are 2399 frames, so the second level must wait for the last pair.
  buf.push_f32(quiet.data(), quiet.size() - 2);  // one frame short of a window
  ASSERT_EQ(levels.size(), 1u);
  buf.push_f32(quiet.data(), 2);
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[0], 1.0f);
  EXPECT_EQ(levels[1], 0.0f);
  // Two windows of stereo come back as 4800 mono samples, and taking them empties the buffer.
  auto samples = buf.take();
  EXPECT_EQ(samples.size(), 4800u);
  EXPECT_TRUE(buf.take().empty());
}

TEST(LevelMeter, SixteenBitSamplesAreScaledAndAveraged) {
  CaptureBuffer mono(44'100, 1, nullptr);
  const int16_t s[] = {16'384, -32'768};
  mono.push_i16(s, 2);
  // The divisor is 32,768: 16,384 becomes 0.5 and the lowest value exactly -1.
  EXPECT_EQ(mono.take(), (std::vector<float>{0.5f, -1.0f}));
  CaptureBuffer stereo(44'100, 2, nullptr);
  const float f[] = {0.25f, 0.75f, -1.0f, 0.0f};
  stereo.push_f32(f, 4);
  // Each frame is averaged: (0.25 + 0.75) / 2 = 0.5 and (-1 + 0) / 2 = -0.5.
  EXPECT_EQ(stereo.take(), (std::vector<float>{0.5f, -0.5f}));
}

TEST(RedactPath, Table) {
  // The table fixes what a space does: `/tmp/a b/c` goes as a whole, as the path continues with a
  // slash after it, while `/start/of text` keeps its last word. Backticks around a path are
  // replaced with it.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"inference error: File at `C:\\Users\\x\\models\\enc.onnx` does not exist",
       "inference error: File at <path> does not exist"},
      {"cannot open /home/u/models/vocab.txt now", "cannot open <path> now"},
      {"no path here", "no path here"},
      {"failed at /tmp/a b/c", "failed at <path>"},
      {"ends in /a/b", "ends in <path>"},
      {"/start/of text", "<path> text"},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(redact_path(in), want) << in;
}

}  // namespace
