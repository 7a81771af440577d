/*
 * Checks the conversion of 48 kHz stereo 16-bit wav files to 16 kHz: output length, filter
 * response, scaling, timing and error reports. resample_to_16k takes an input path and a line
 * sink, and answers the path of a new "-16k" file on success. It answers the input path itself
 * when the file is already at 16 kHz or when a step fails, and in the second case the sink gets
 * one line. The block test goes below that function and drives Decimator3 with a wav writer
 * directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "audio_fixtures.hpp"
#include "resample/decimator.hpp"
#include "resample/resample_to_16k.hpp"

namespace {

namespace fs = std::filesystem;
using vantor::resample::resample_to_16k;

// Collects reported lines. The sink captures this, so the object has to outlive the call that uses
// it.
struct Lines {
  std::vector<std::string> got;
  vantor::resample::LineSink sink() {
    return [this](const std::string& l) { got.push_back(l); };
  }
};

// The file names are fixed, so a second call with the same directory overwrites both files. That
// does no harm, because the samples are in memory by the time it returns. Any reported line fails
// the test.
fixtures::Pcm16 resample_samples(fixtures::TempDir& dir, const std::vector<int16_t>& left,
                                 const std::vector<int16_t>& right) {
  const std::string in = dir.file("in.wav");
  fixtures::write_stereo16(in, 48000, left, right);
  Lines lines;
  const std::string out = resample_to_16k(in, lines.sink());
  EXPECT_EQ(out, dir.file("in-16k.wav"));
  EXPECT_TRUE(lines.got.empty());
  return fixtures::read_pcm16(out);
}

TEST(Resample, OutputFrameCounts) {
  // The lengths sit around the first two outputs: 31 input frames give the first output frame and
  // 3 more give the next. So 33 frames still give 1, 34 give 2, and 48000 give 47969 / 3 + 1 =
  // 15990.
  for (size_t n : {0, 30, 31, 33, 34, 48000}) {
    fixtures::TempDir dir;
    std::vector<int16_t> x(n, 1000);
    const auto out = resample_samples(dir, x, x);
    EXPECT_EQ(out.rate, 16000u);
    EXPECT_EQ(out.channels, 2u);
    // The test for n < 31 comes first because n is unsigned and n - 31 would wrap round.
    const size_t expect = n < 31 ? 0 : (n - 31) / 3 + 1;
    EXPECT_EQ(out.frames(), expect) << n;
  }
  EXPECT_EQ(vantor::resample::Decimator3::output_frames(48000), 15990u);
}

TEST(Resample, OneKilohertzPassesWithinATenthOfADecibel) {
  fixtures::TempDir dir;
  const auto x = fixtures::to_i16(fixtures::tone(48000, 48000, 1000.0f, 0.5f));
  const auto out = resample_samples(dir, x, x);
  for (int c = 0; c < 2; ++c) {
    const auto y = out.channel(c);
    // Both windows leave out 10 ms at each end, 480 input frames or 160 output frames, so the
    // filter's start does not count and the same stretch of time is measured.
    const double in_amp = fixtures::tone_amplitude(x, 480, 47520, 48000, 1000.0);
    const double out_amp = fixtures::tone_amplitude(y, 160, 15840, 16000, 1000.0);
    EXPECT_NEAR(20.0 * std::log10(out_amp / in_amp), 0.0, 0.1);
  }
}

TEST(Resample, TenKilohertzIsAtLeast40DecibelsDown) {
  // Above the output's Nyquist limit a 10 kHz tone would fold to 6 kHz; the filter removes it.
  fixtures::TempDir dir;
  const auto x = fixtures::to_i16(fixtures::tone(48000, 48000, 10000.0f, 0.5f));
  const auto out = resample_samples(dir, x, x);
  const auto y = out.channel(0);
  const double in_db = fixtures::rms_db16(x, 480, 47520);
  // The level over the whole band is measured first, so energy that landed at any frequency
  // counts, not just at the expected alias.
  EXPECT_LE(fixtures::rms_db16(y, 160, 15840) - in_db, -40.0);
  // The fold lands at 16000 - 10000 = 6000 Hz. The small term keeps the logarithm finite if the
  // alias is exactly zero.
  const double alias = fixtures::tone_amplitude(y, 160, 15840, 16000, 6000.0);
  EXPECT_LE(20.0 * std::log10(alias / 0.5 + 1e-12), -40.0);
}

TEST(Resample, DcAndFullScaleUseTheFactor32767) {
  fixtures::TempDir dir;
  // Samples come out scaled by 32767 / 32768: -32768 becomes -32767 and 32767 becomes 32766. For
  // 16384 the exact result is 16383.5, so a tolerance of 1 admits either rounding.
  std::vector<int16_t> low(600, -32768), high(600, 32767), mid(600, 16384);
  const auto out = resample_samples(dir, low, high);
  const auto out_mid = resample_samples(dir, mid, mid);
  // Steady state: once the history holds no initial zeros.
  for (size_t j = 25; j < out.frames(); ++j) {
    // Samples are interleaved, left at 2j and right at 2j + 1. Opposite extremes on the two sides
    // would also show one channel leaking into the other.
    ASSERT_EQ(out.samples[2 * j], -32767) << j;
    ASSERT_EQ(out.samples[2 * j + 1], 32766) << j;
    ASSERT_NEAR(out_mid.samples[2 * j], 16384.0 * 32767 / 32768, 1.0) << j;
  }
}

TEST(Resample, CentreTapOfOutputFrameJFallsOnInputFrame3JMinus1) {
  fixtures::TempDir dir;
  std::vector<int16_t> left(600, 0), right(600, 0);
  // A single non-zero sample at input frame 119, so the output traces the filter's taps and its
  // peak marks the centre tap. By the rule 3j - 1 = 119 the peak belongs at j = 40.
  left[3 * 40 - 1] = 20000;
  const auto out = resample_samples(dir, left, right);
  const auto y = out.channel(0);
  const auto peak = std::max_element(y.begin(), y.end()) - y.begin();
  EXPECT_EQ(peak, 40);
  EXPECT_GT(y[40], 20000 * 0.2);  // the centre tap carries about a quarter of the impulse
}

// Blocks of any size, one after another and after single frames, write what frame-by-frame
// pushes write: the lanes computed side by side add in the same order.
TEST(Resample, BlocksGiveTheSameBytesAsSingleFrames) {
  // Different seeds for the two channels, so that swapped or mixed channels would change the
  // bytes.
  const auto l = fixtures::to_i16(fixtures::noise(10000, 0.9f, 5));
  const auto r = fixtures::to_i16(fixtures::noise(10000, 0.9f, 6));
  // The same audio interleaved: push takes left and right apart, while push_frames takes pairs.
  std::vector<int16_t> frames;
  for (size_t i = 0; i < l.size(); ++i) {
    frames.push_back(l[i]);
    frames.push_back(r[i]);
  }
  fixtures::TempDir dir;
  const auto written = [&](const std::string& name, const std::vector<size_t>& blocks) {
    auto w = vantor::wav::WavWriter::create(dir.file(name), {2, 16000, 16, false});
    EXPECT_TRUE(w.ok());
    vantor::resample::Decimator3 dec;
    size_t at = 0;
    // The pattern repeats until the input is used up, and the last block is cut to fit. With {62,
    // 1, 1, 5000} the second round has 4872 frames left for its last block.
    for (size_t i = 0; at < l.size(); ++i) {
      const size_t n = std::min(blocks[i % blocks.size()], l.size() - at);
      // Size 1 goes through push, so patterns that contain it also test the state handed over
      // between the two calls.
      if (n == 1) {
        EXPECT_TRUE(dec.push(**w, l[at], r[at]).ok());
      } else {
        EXPECT_TRUE(dec.push_frames(**w, frames.data() + 2 * at, n).ok());
      }
      at += n;
    }
    // Counts the input frames taken in, not the output frames written.
    EXPECT_EQ(dec.frames(), l.size());
    EXPECT_TRUE((*w)->finalize().ok());
    return fixtures::read_bytes(dir.file(name));
  };
  const auto single = written("single.wav", {1});
  EXPECT_EQ(fixtures::read_pcm16(dir.file("single.wav")).frames(),
            vantor::resample::Decimator3::output_frames(l.size()));
  // The sizes lie below, at and above 31 and 64, so block borders fall at many positions in the
  // filter's history.
  const std::vector<std::vector<size_t>> splits = {
      {10000}, {4096}, {2, 30, 1, 63, 64, 7}, {31}, {1, 1, 40, 3, 3, 3}, {62, 1, 1, 5000}};
  for (size_t i = 0; i < splits.size(); ++i) {
    EXPECT_EQ(written("blocks.wav", splits[i]), single) << "split " << i;
  }
}

TEST(Resample, SixteenKilohertzPassesThroughUntouched) {
  fixtures::TempDir dir;
  const std::string in = dir.file("in.wav");
  fixtures::write_stereo16(in, 16000, {1, 2, 3}, {4, 5, 6});
  Lines lines;
  // The answer is the input path and no copy is made, as the directory listing below confirms.
  EXPECT_EQ(resample_to_16k(in, lines.sink()), in);
  EXPECT_TRUE(lines.got.empty());
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"in.wav"}));
}

TEST(Resample, EveryFailureReportsItsCodeAndLeavesNoOutput) {
  struct Case {
    // The word expected at the end of the reported line.
    const char* code;
    std::function<void(const std::string& in, fixtures::TempDir&)> make;
    // A limit of 0 means that the case runs without one.
    uint64_t size_limit = 0;
  };
  const std::vector<int32_t> four = {1, 2, 3, 4};
  // The length decides which step meets the size limit. 20 s give 319990 output frames, or about
  // 1.28 MB, and fail during writing. 1 s gives 63960 bytes, and there the error is expected at
  // finalize.
  auto long_input = [](const std::string& in, size_t secs) {
    const auto x = fixtures::to_i16(fixtures::noise(48000 * secs, 0.3f, 3));
    fixtures::write_stereo16(in, 48000, x, x);
  };
  std::vector<Case> cases = {
      {"resample_open_failed", [](const std::string&, fixtures::TempDir&) {}},
      {"resample_not_stereo",
       [&](const std::string& in, fixtures::TempDir&) {
         fixtures::write_wav(in, {1, 48000, 16, false, {}}, four);
       }},
      {"resample_not_pcm16",
       [&](const std::string& in, fixtures::TempDir&) {
         fixtures::write_wav(in, {2, 48000, 32, true, {}}, four);
       }},
      {"resample_unsupported_rate",
       [&](const std::string& in, fixtures::TempDir&) {
         fixtures::write_wav(in, {2, 44100, 16, false, {}}, four);
       }},
      {"resample_create_failed",
       [&](const std::string& in, fixtures::TempDir& dir) {
         fixtures::write_wav(in, {2, 48000, 16, false, {}}, four);
         // A directory under the output's name keeps the file from being created. It belongs to
         // the listing taken before the call, so it must also survive the failure.
         fs::create_directory(dir.file("in-16k.wav"));
       }},
      {"resample_read_failed",
       [&](const std::string& in, fixtures::TempDir&) {
         // The samples take just 6000 bytes while the spec's last field is 400000, so reading runs
         // out part way through.
         fixtures::write_wav(in, {2, 48000, 16, false, 400000}, std::vector<int32_t>(3000, 5));
       }},
      {"resample_write_failed",
       [&](const std::string& in, fixtures::TempDir&) { long_input(in, 20); }, 100'000},
      {"resample_finalize_failed",
       [&](const std::string& in, fixtures::TempDir&) { long_input(in, 1); }, 1000},
  };
  for (const Case& c : cases) {
    fixtures::TempDir dir;
    const std::string in = dir.file("in.wav");
    c.make(in, dir);
    // Taken after make, so what the case itself put there is not mistaken for leftover output.
    const auto before = dir.names();
    Lines lines;
    std::string out;
    {
      // The limit is set after the input has been written, since a long input exceeds it too, and
      // its scope ends before the checks.
      std::optional<fixtures::FileSizeLimit> limit;
      if (c.size_limit) limit.emplace(c.size_limit);
      out = resample_to_16k(in, lines.sink());
    }
    // The input path is also the answer for a file already at 16 kHz, so the reported line alone
    // tells a failure from that.
    EXPECT_EQ(out, in) << c.code;
    EXPECT_EQ(lines.got,
              (std::vector<std::string>{std::string("ERROR resample_failed ") + c.code}));
    EXPECT_EQ(dir.names(), before) << c.code;
  }
}

}  // namespace
