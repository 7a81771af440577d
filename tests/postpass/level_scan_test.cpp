/*
 * Checks the level scan of a stereo recording, the quality flags drawn from it and the echo
 * leakage test. Synthetic channels with known window levels are written to a WAV, scanned with
 * scan_levels and judged by scan_flags. Further tests feed ChannelLevels and the energy track
 * directly, and require the bulk paths to match the sample-by-sample or separate ones exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "audio_fixtures.hpp"
#include "postpass/level_scan.hpp"

namespace {

using vantor::postpass::channel_stats;
using vantor::postpass::ChannelLevels;
using vantor::postpass::measure_echo_leakage;
using vantor::postpass::scan_flags;
using vantor::postpass::scan_levels;
using vantor::postpass::take_stereo;

// A marker for digital silence, far below what a 16-bit sample can express.
constexpr float kSilent = -200.0f;

// Runs of (windows, level dB): each 480-frame window is a square wave of that RMS level, or
// digital silence for kSilent.
using Runs = std::vector<std::pair<size_t, float>>;

// The sign alternates while the size stays the same, so the RMS of a window equals that size: -30
// dB gives 1036. Levels must stay below 0 dB, where 32768 would not fit. Rounding shifts quiet
// levels a little: -79 dB becomes 4, which is about -78.3 dB.
std::vector<int16_t> channel_from(const Runs& runs) {
  std::vector<int16_t> out;
  for (const auto& [windows, db] : runs) {
    const int16_t s =
        db <= kSilent ? 0 : static_cast<int16_t>(std::lround(32768.0 * std::pow(10.0, db / 20.0)));
    for (size_t i = 0; i < windows * 480; ++i) out.push_back(i % 2 ? s : static_cast<int16_t>(-s));
  }
  return out;
}

// Written at 48 kHz, so that the 480-sample runs of channel_from line up with the scan's 10 ms
// windows. Both channels should have the same number of windows.
std::vector<std::string> flags_of(const Runs& mic, const Runs& sys) {
  fixtures::TempDir dir;
  const std::string path = dir.file("r.wav");
  fixtures::write_stereo16(path, 48000, channel_from(mic), channel_from(sys));
  auto scan = scan_levels(path, false);
  EXPECT_TRUE(scan.ok());
  // A value that no case expects, so a failed scan cannot pass for a clean recording.
  if (!scan.ok()) return {"scan failed"};
  return scan_flags(scan->mic, scan->system);
}

using Flags = std::vector<std::string>;
const Runs kSpeakingSystem = {{2000, -30.0f}};
// Ten seconds of quiet set the noise floor, then ten seconds of speech stand 40 dB above it.
const Runs kSpeakingMic = {{1000, -70.0f}, {1000, -30.0f}};

TEST(QualityFlags, EachFlagOnAndOffAtItsThreshold) {
  // The cases come mostly in pairs just either side of a limit. Of 2000 windows, 120 are 6% and
  // raise low_mic_level, while 100 are exactly 5% and do not. 1000 windows of 10 ms are 10 s of
  // speech, and one fewer is no_speech. Full digital silence on the mic raises neither no_speech
  // nor mic_floor_very_low, though a -90 dB floor raises both.
  struct Case {
    const char* name;
    Runs mic, sys;
    Flags flags;
  } cases[] = {
      {"clean", kSpeakingMic, kSpeakingSystem, {}},
      {"system at -56 dB", kSpeakingMic, {{2000, -56.0f}}, {"system_audio_missing"}},
      {"system at -54 dB", kSpeakingMic, {{2000, -54.0f}}, {}},
      {"low level: 6% active, 5 dB over the floor",
       {{1880, -52.0f}, {120, -47.0f}},
       kSpeakingSystem,
       {"low_mic_level"}},
      {"7 dB over the floor", {{1880, -52.0f}, {120, -45.0f}}, kSpeakingSystem, {}},
      {"5% active", {{1900, -52.0f}, {100, -47.0f}}, kSpeakingSystem, {}},
      {"999 windows of speech",
       {{1001, -70.0f}, {999, -40.0f}},
       {{2000, kSilent}},
       {"system_audio_missing", "no_speech"}},
      {"1000 windows of speech",
       {{1000, -70.0f}, {1000, -40.0f}},
       {{2000, kSilent}},
       {"system_audio_missing"}},
      {"floor -90",
       {{2000, -90.0f}},
       {{2000, kSilent}},
       {"system_audio_missing", "no_speech", "mic_floor_very_low"}},
      {"floor -79", {{2000, -79.0f}}, {{2000, kSilent}}, {"system_audio_missing", "no_speech"}},
      {"digital silence", {{2000, kSilent}}, {{2000, kSilent}}, {"system_audio_missing"}},
  };
  for (const Case& c : cases) EXPECT_EQ(flags_of(c.mic, c.sys), c.flags) << c.name;
}

TEST(QualityFlags, ClippingAboveHalfAPercent) {
  // Half a percent of 48,000 is 240, which must not raise the flag; one more must.
  for (size_t clipped : {240u, 241u}) {
    fixtures::TempDir dir;
    auto mic = channel_from({{100, -30.0f}});  // 48,000 samples
    // -32767 counts as clipped as well, so both ends of the range are treated alike.
    const int16_t values[] = {32767, -32768, -32767};
    // Steps of 150 keep the last index at 240 * 150 = 36,000, inside the channel, and put every
    // clipped sample in a place of its own.
    for (size_t i = 0; i < clipped; ++i) mic[i * 150] = values[i % 3];
    fixtures::write_stereo16(dir.file("r.wav"), 48000, mic, channel_from({{100, -30.0f}}));
    auto scan = scan_levels(dir.file("r.wav"), false);
    ASSERT_TRUE(scan.ok());
    EXPECT_EQ(scan->mic.clip_pct, static_cast<float>(clipped) * 100.0f / 48000.0f);
    const Flags f = scan_flags(scan->mic, scan->system);
    EXPECT_EQ(std::count(f.begin(), f.end(), "mic_clipping"), clipped == 241 ? 1 : 0) << clipped;
  }
}

TEST(LevelScan, StatisticsOfDigitalSilenceAndPartialWindows) {
  fixtures::TempDir dir;
  // 2.5 windows: the half window counts in the sums but yields no level.
  std::vector<int16_t> mic(1200, 0), sys(1200, 0);
  for (size_t i = 960; i < 1200; ++i) mic[i] = 32766;
  fixtures::write_stereo16(dir.file("r.wav"), 48000, mic, sys);
  auto scan = scan_levels(dir.file("r.wav"), true);
  ASSERT_TRUE(scan.ok());
  EXPECT_EQ(scan->mic.active_pct, 0.0f);
  EXPECT_EQ(scan->mic.floor_db, -120.0f);
  EXPECT_EQ(scan->mic.clip_pct, 0.0f);  // 32766 is not clipped
  // The loud part is 240 of 1200 samples, a fifth of the power, hence the square root of 0.2.
  EXPECT_NEAR(scan->mic.rms_db, 20.0 * std::log10(32766.0 / 32768.0 * std::sqrt(0.2)), 1e-4);
  const auto& s = scan->system;
  // Silence has no finite level in dB; it is reported as -120.
  EXPECT_EQ(s.rms_db, -120.0f);
  EXPECT_EQ(s.peak_db, -120.0f);
  EXPECT_EQ(s.active_median_db, -120.0f);
  EXPECT_EQ(s.snr_db, 0.0f);
  EXPECT_EQ(s.secs_above_60, 0.0f);
  ASSERT_TRUE(scan->energies.has_value());
  EXPECT_EQ(scan->energies->energies().size(), 2u);  // the last window stays open
}

TEST(LevelScan, MedianOfTwoActiveWindowsIsTheUpperOne) {
  ChannelLevels levels(480);
  // The levels are set directly, without samples. -90 is not active, which leaves -40 and -20; the
  // upper middle one is index 2 / 2 = 1.
  levels.window_levels = {-40.0f, -20.0f, -90.0f};
  EXPECT_EQ(channel_stats(levels).active_median_db, -20.0f);
  EXPECT_EQ(channel_stats(levels).floor_db, -90.0f);  // round(2 * 0.1) = 0
}

// Taking a run of samples at once gives every sum bit for bit as taking them one by one, for
// loud, clipped and quiet samples, runs that straddle windows, and sums near the limit where the
// double sum stops being exact.
TEST(LevelScan, TakingManyEqualsTakingOneByOne) {
  // The fixed seed gives the same samples on each run, so a failure can be repeated.
  std::mt19937 gen(7);
  std::uniform_int_distribution<int> any(-32768, 32767), quiet(-40, 40);
  std::vector<int16_t> loud(2 * 5000), soft(2 * 5000), edges;
  for (auto& v : loud) v = static_cast<int16_t>(any(gen));
  for (auto& v : soft) v = static_cast<int16_t>(quiet(gen));
  for (int i = 0; i < 3000; ++i) {
    // Six values in turn over two channels: the mic gets 32767, -32767 and 1, the system audio
    // -32768, 0 and -1.
    for (int v : {32767, -32768, -32767, 0, 1, -1}) edges.push_back(static_cast<int16_t>(v));
  }
  struct Case {
    const char* name;
    const std::vector<int16_t>* data;
    // Frames per call. 5000 frames are ten windows of 480 and 200 over, so the comparison also
    // covers a window that is still open.
    size_t chunk;
    double start_sum;
  };
  const Case cases[] = {{"loud", &loud, 4096, 0.0},
                        {"soft", &soft, 333, 0.0},
                        {"edges", &edges, 7, 0.0},
                        {"loud near the limit", &loud, 1000, 8388608.0 - 2000.5},
                        {"loud past the limit", &loud, 4096, 3e7}};
  // Doubles are compared with EXPECT_EQ and not with a tolerance, because the bulk path has to
  // give the very same sums.
  const auto expect_same = [](const ChannelLevels& a, const ChannelLevels& b, const char* name) {
    EXPECT_EQ(a.sum_squares, b.sum_squares) << name;
    EXPECT_EQ(a.samples, b.samples) << name;
    EXPECT_EQ(a.peak, b.peak) << name;
    EXPECT_EQ(a.clipped, b.clipped) << name;
    EXPECT_EQ(a.window_sum, b.window_sum) << name;
    EXPECT_EQ(a.window_count, b.window_count) << name;
    EXPECT_EQ(a.window_levels, b.window_levels) << name;
  };
  for (const auto& c : cases) {
    // one and one_mic are the references, taken sample by sample from the odd and the even
    // positions. many takes the odd ones with a stride of 2, and the stereo pair takes both at
    // once.
    ChannelLevels one(480), many(480), one_mic(480), stereo_mic(480), stereo_sys(480);
    for (ChannelLevels* l : {&one, &many, &one_mic, &stereo_mic, &stereo_sys}) {
      l->sum_squares = c.start_sum;
    }
    const size_t frames = c.data->size() / 2;
    for (size_t i = 0; i < frames; ++i) one.take((*c.data)[2 * i + 1]);
    for (size_t i = 0; i < frames; ++i) one_mic.take((*c.data)[2 * i]);
    // The last run is cut to what remains: 5000 frames in chunks of 4096 leave 904.
    for (size_t i = 0; i < frames; i += c.chunk) {
      many.take_many(c.data->data() + 2 * i + 1, std::min(c.chunk, frames - i), 2);
      take_stereo(stereo_mic, stereo_sys, c.data->data() + 2 * i, std::min(c.chunk, frames - i));
    }
    expect_same(many, one, c.name);
    // Both channels at once: the mic from the even samples, the system audio from the odd ones.
    expect_same(stereo_mic, one_mic, c.name);
    expect_same(stereo_sys, one, c.name);
  }
}

// The scan's energy track, taken along with the levels, holds the levels of a track fed on its
// own, to the last bit: windows that line up with the levels' (48 kHz), windows that do not
// (44.1 kHz: 441 against 440 frames), chunks that straddle windows, and levels whose whole-file
// sum has left the exact range while the track's windows have not.
TEST(LevelScan, TrackTakenWithTheLevelsEqualsATrackOfItsOwn) {
  std::mt19937 gen(5);
  std::uniform_int_distribution<int> any(-32768, 32767);
  std::vector<int16_t> frames(2 * 20000);
  for (size_t i = 0; i < frames.size(); ++i) {
    // Stretches of 3000 frames alternate between constant full scale, silence and noise, so window
    // sums range from zero to the largest possible.
    const size_t part = i / 6000 % 3;
    frames[i] = static_cast<int16_t>(part == 0 ? -32768 : (part == 1 ? 0 : any(gen)));
  }
  struct Case {
    uint32_t rate;
    size_t chunk;
    double start_sum;
  };
  for (const Case& c : {Case{48000, 4096, 0.0}, Case{48000, 7, 0.0}, Case{48000, 1000, 3e7},
                        Case{44100, 4096, 0.0}, Case{44100, 333, 3e7}}) {
    const uint64_t window = c.rate / 100;
    ChannelLevels mic(window), sys(window), alone_mic(window), alone_sys(window);
    for (ChannelLevels* l : {&mic, &sys, &alone_mic, &alone_sys}) l->sum_squares = c.start_sum;
    vantor::trim::EnergyTrack with(c.rate), alone(c.rate);
    const size_t n = frames.size() / 2;
    for (size_t i = 0; i < n; i += c.chunk) {
      const size_t k = std::min(c.chunk, n - i);
      take_stereo(mic, sys, frames.data() + 2 * i, k, &with);
      // The same levels taken without a track, to show that filling one along the way does not
      // change them.
      take_stereo(alone_mic, alone_sys, frames.data() + 2 * i, k);
      alone.push_frames(frames.data() + 2 * i, k);
    }
    // Closes the window still open at the end; without this its energy would not be compared.
    with.flush_window();
    alone.flush_window();
    ASSERT_EQ(with.energies().size(), alone.energies().size()) << c.rate;
    // Guards against the loop below passing because there is nothing to compare.
    ASSERT_GT(with.energies().size(), 40u);
    for (size_t w = 0; w < alone.energies().size(); ++w) {
      ASSERT_EQ(with.energies()[w].mic, alone.energies()[w].mic) << c.rate << " window " << w;
      ASSERT_EQ(with.energies()[w].sys, alone.energies()[w].sys) << c.rate << " window " << w;
    }
    EXPECT_EQ(mic.sum_squares, alone_mic.sum_squares) << c.rate;
    EXPECT_EQ(sys.window_levels, alone_sys.window_levels) << c.rate;
    EXPECT_EQ(mic.peak, alone_mic.peak) << c.rate;
  }
}

TEST(LevelScan, FailsForAnythingButStereo16) {
  fixtures::TempDir dir;
  fixtures::write_wav(dir.file("mono.wav"), {1, 48000, 16, false, {}}, {1, 2});
  fixtures::write_wav(dir.file("b24.wav"), {2, 48000, 24, false, {}}, {1, 2});
  // Declares 4000 bytes but holds two samples. The scan reads the data itself, so a file cut short
  // is a failure.
  fixtures::write_wav(dir.file("short.wav"), {2, 48000, 16, false, 4000}, {1, 2});
  for (const char* name : {"mono.wav", "b24.wav", "short.wav", "missing.wav"}) {
    EXPECT_FALSE(scan_levels(dir.file(name), false).ok()) << name;
  }
}

TEST(EchoLeakage, CorrelationWithinTwentyFiveMilliseconds) {
  fixtures::TempDir dir;
  // Ten seconds at 16 kHz, where 25 ms are 400 samples: the 240-sample echo falls inside the range
  // and the 640-sample one outside. Both echoes are at a fifth of the level, so it is the delay
  // that tells them apart.
  const size_t n = 16000 * 10;
  const auto sys = fixtures::speech_like(n, 16000, 0.5f, 9);
  struct Case {
    const char* name;
    std::vector<float> mic;
    bool leak;
  } cases[] = {
      {"identical", sys, true},
      {"echo 15 ms late", fixtures::delayed(sys, 240, 0.2f), true},
      {"echo 40 ms late", fixtures::delayed(sys, 640, 0.2f), false},
      {"unrelated speech", fixtures::speech_like(n, 16000, 0.5f, 10), false},
      {"digital silence", std::vector<float>(n, 0.0f), false},
  };
  for (const Case& c : cases) {
    // Each case overwrites the same file, so it must be measured before the next one is written.
    const std::string path = dir.file("leak.wav");
    fixtures::write_stereo16(path, 16000, fixtures::to_i16(c.mic), fixtures::to_i16(sys));
    EXPECT_EQ(measure_echo_leakage(path), c.leak) << c.name;
  }
  fixtures::write_stereo16(dir.file("tiny.wav"), 16000, {5, 0, 0}, {5, 0, 0});
  EXPECT_TRUE(measure_echo_leakage(dir.file("tiny.wav")));  // frame 0 alone still counts
  fixtures::write_wav(dir.file("mono.wav"), {1, 16000, 16, false, {}}, {1, 2, 3});
  // A file that cannot be measured reads as no leakage, not as an error.
  EXPECT_FALSE(measure_echo_leakage(dir.file("mono.wav")));
}

}  // namespace
