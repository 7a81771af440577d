/*
 * Checks trim_silence on WAV files written into a temporary directory, comparing the returned
 * path, the lines sent to the sink and what lies on disk afterwards. The recordings are loud,
 * silent, then loud, and the expected numbers follow from windows of about 10 ms, 70 of them kept
 * at either end of a silence. Two tests stand on both sides of the shortest silence that is cut,
 * and a third repeats the count at 44100 Hz. The last runs a table of unusable inputs and blocked
 * outputs, which must give back the input path and one error line.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "audio_fixtures.hpp"
#include "trim/trim_silence.hpp"

namespace {

namespace fs = std::filesystem;
using vantor::trim::trim_silence;

// The sink captures this, so a Lines object must stay in place for as long as its sink may be
// called.
struct Lines {
  std::vector<std::string> got;
  vantor::trim::LineSink sink() {
    return [this](const std::string& l) { got.push_back(l); };
  }
};

// Loud noise, then `silent_windows` windows of digital silence, then loud noise again.
void write_with_gap(const std::string& path, uint32_t rate, size_t lead_s, size_t silent_windows,
                    size_t tail_s) {
  // The division comes first on purpose of the count: 48000 gives 480 frames, while 44100 gives 44
  // * 10 = 440 and not 441.
  const size_t window = rate / 1000 * 10;
  const size_t n = lead_s * rate + silent_windows * window + tail_s * rate;
  auto mic = fixtures::noise(n, 0.3f, 1);
  fixtures::silence(mic, lead_s * rate, lead_s * rate + silent_windows * window);
  // The second channel is zero throughout, yet the loud parts must survive, so one quiet channel
  // does not make a window silent.
  std::vector<float> sys(n, 0.0f);
  fixtures::write_stereo16(path, rate, fixtures::to_i16(mic), fixtures::to_i16(sys));
}

TEST(TrimSilence, DropsTheInnerPartOfA441WindowSilence) {
  fixtures::TempDir dir;
  const std::string in = dir.file("recording-1.wav");
  write_with_gap(in, 48000, 1, 441, 1);
  Lines lines;
  const std::string out = trim_silence(in, lines.sink());
  EXPECT_EQ(out, dir.file("recording-1-vad.wav"));
  // 301 dropped windows of 10 ms are 3.01 s, reported with one decimal.
  EXPECT_EQ(lines.got, (std::vector<std::string>{"STATUS vad_trimmed 3.0"}));

  const auto src = fixtures::read_pcm16(in);
  const auto dst = fixtures::read_pcm16(out);
  // Of the 441 silent windows 70 stay at each end, which leaves 441 - 140 = 301 to drop.
  ASSERT_EQ(dst.frames(), src.frames() - 301 * 480);
  // The kept frames are the input's frames before and after the dropped windows, unchanged.
  const size_t cut_from = (100 + 70) * 480 * 2, cut_len = 301 * 480 * 2;
  // Offsets count interleaved samples, two per frame: the cut starts at 170 * 960 = 163200 and is
  // 301 * 960 = 288960 long.
  std::vector<int16_t> expect(src.samples.begin(), src.samples.begin() + cut_from);
  expect.insert(expect.end(), src.samples.begin() + cut_from + cut_len, src.samples.end());
  EXPECT_EQ(dst.samples, expect);
}

// One window fewer leaves 440 - 140 = 300 to drop, which is not enough for a cut: the input path
// comes back, without a status line or a second file.
TEST(TrimSilence, A440WindowSilenceWritesNothing) {
  fixtures::TempDir dir;
  const std::string in = dir.file("recording-1.wav");
  write_with_gap(in, 48000, 1, 440, 1);
  Lines lines;
  EXPECT_EQ(trim_silence(in, lines.sink()), in);
  EXPECT_TRUE(lines.got.empty());
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"recording-1.wav"}));
}

TEST(TrimSilence, At44100WindowsAre440FramesAndSecondsStillCount10Ms) {
  fixtures::TempDir dir;
  const std::string in = dir.file("r.wav");
  write_with_gap(in, 44100, 1, 1000, 1);
  Lines lines;
  const std::string out = trim_silence(in, lines.sink());
  // One second is 100.2 windows, so the windows at both edges of the gap hold some noise: 999
  // wholly silent windows, 859 of them dropped.
  EXPECT_EQ(lines.got, (std::vector<std::string>{"STATUS vad_trimmed 8.6"}));
  EXPECT_EQ(fixtures::read_pcm16(out).frames(), fixtures::read_pcm16(in).frames() - 859 * 440);
}

TEST(TrimSilence, EveryFailureReportsItsCodeAndLeavesNoOutput) {
  struct Case {
    const char* code;
    std::function<void(const std::string& in, fixtures::TempDir&)> make;
    uint64_t size_limit = 0;
  };
  // The write_wav cases each change one field of {2, 48000, 16, false, {}}, so the reported code
  // can be traced to that field.
  const std::vector<int32_t> four = {1, 2, 3, 4};
  std::vector<Case> cases = {
      {"vad_open_failed", [](const std::string&, fixtures::TempDir&) {}},
      {"vad_not_stereo",
       [&](const std::string& in, fixtures::TempDir&) {
         fixtures::write_wav(in, {1, 48000, 16, false, {}}, four);
       }},
      {"vad_not_pcm16",
       [&](const std::string& in, fixtures::TempDir&) {
         fixtures::write_wav(in, {2, 48000, 24, false, {}}, four);
       }},
      {"vad_bad_sample_rate",
       [&](const std::string& in, fixtures::TempDir&) {
         fixtures::write_wav(in, {2, 999, 16, false, {}}, four);
       }},
      {"vad_read_failed",
       [&](const std::string& in, fixtures::TempDir&) {
         fixtures::write_wav(in, {2, 48000, 16, false, 4000}, four);
       }},
      {"vad_create_failed",
       [](const std::string& in, fixtures::TempDir& dir) {
         write_with_gap(in, 48000, 1, 500, 1);
         // The gap of 500 windows is long enough to be cut, so the run gets as far as creating its
         // output.
         fs::create_directory(
             dir.file("in-vad.wav"));  // something that is not a file is in the way
       }},
      {"vad_write_failed",
       [](const std::string& in, fixtures::TempDir&) { write_with_gap(in, 48000, 2, 500, 6); },
       200'000},
      {"vad_finalize_failed",
       [](const std::string& in, fixtures::TempDir&) { write_with_gap(in, 48000, 1, 500, 1); },
       1000},
  };
  for (const Case& c : cases) {
    fixtures::TempDir dir;
    const std::string in = dir.file("in.wav");
    c.make(in, dir);
    // Taken after make, so the directory that blocks the output counts as already there and must
    // still be there at the end.
    const auto before = dir.names();
    Lines lines;
    std::string out;
    {
      // The limit starts after the input is written and ends before the checks, so it bears on
      // trim_silence alone.
      std::optional<fixtures::FileSizeLimit> limit;
      if (c.size_limit) limit.emplace(c.size_limit);
      out = trim_silence(in, lines.sink());
    }
    EXPECT_EQ(out, in) << c.code;
    EXPECT_EQ(lines.got, (std::vector<std::string>{std::string("ERROR vad_failed ") + c.code}));
    EXPECT_EQ(dir.names(), before) << c.code;
  }
}

}  // namespace
