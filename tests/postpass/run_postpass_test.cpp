/*
 * Runs the whole post-processing chain on synthetic recordings: scan, echo cancellation, silence
 * trimming, resampling to 16 kHz and FLAC encoding. A stage that succeeds adds its suffix to the
 * file name, and one that fails passes its input on, so the final name tells which stages took
 * effect. The tests compare the reported lines, the quality flags, the output path and the files
 * left behind, in normal mode and in the fused mode that trims and resamples in one step. Two
 * tests also compare file contents.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "audio_fixtures.hpp"
#include "postpass/run_postpass.hpp"

namespace {

namespace fs = std::filesystem;
using vantor::postpass::PostpassOptions;
using vantor::postpass::PostpassReporter;
using vantor::postpass::PostpassResult;
using vantor::postpass::run_postpass;
using Strings = std::vector<std::string>;

constexpr uint32_t kRate = 48000;

struct Outcome {
  PostpassResult result;
  Strings lines;
};

// Runs the chain once and returns its result with the lines it reported. Tests that need echo
// cancellation to fail pass a factory of their own.
Outcome postpass(
    const std::string& input, bool fused,
    vantor::aec::CancellerFactory canceller = vantor::aec::create_webrtc_echo_canceller) {
  Outcome run;
  // A clock that stands still: every progress line falls within the first 500 ms and is dropped.
  auto clock = std::make_shared<vantor::FakeClock>();
  PostpassReporter reporter([&](const std::string& l) { run.lines.push_back(l); }, clock,
                            clock->now());
  run.result = run_postpass(input, PostpassOptions{fused, std::move(canceller)}, reporter);
  return run;
}

// The defaults describe a full session; tests change single fields by name. With long_silence set,
// secs must be above 15, since the pause ends at 15 s.
struct Recording {
  bool near_speech = true;
  bool system_audio = true;
  bool long_silence = true;
  float echo_gain = 0.3f;
  size_t secs = 30;
  uint32_t rate = kRate;
};

// A session: far-end speech on the right, near-end speech plus the far end's echo (15 ms late,
// attenuated) and a faint noise floor on the left; a 7-second pause from 8 s to 15 s.
void write_recording(const std::string& path, const Recording& r) {
  const size_t n = r.secs * r.rate;
  // Fixed seeds make two recordings with the same settings identical byte for byte, which the
  // comparison of modes and the digests rely on.
  auto sys = fixtures::speech_like(n, r.rate, 0.4f, 21);
  auto near = fixtures::speech_like(n, r.rate, 0.4f, 22);
  if (!r.near_speech) near.assign(n, 0.0f);
  if (!r.system_audio) sys.assign(n, 0.0f);
  // The pause is cut before the echo is mixed in, so the mic has little more than its noise floor
  // there, apart from the echo's last 15 ms.
  if (r.long_silence) {
    fixtures::silence(sys, 8 * r.rate, 15 * r.rate);
    fixtures::silence(near, 8 * r.rate, 15 * r.rate);
  }
  auto mic =
      fixtures::add(fixtures::add(near, fixtures::delayed(sys, r.rate * 15 / 1000, r.echo_gain)),
                    fixtures::noise(n, 0.0005f, 23));
  fixtures::write_stereo16(path, r.rate, fixtures::to_i16(mic), fixtures::to_i16(sys));
}

// Gives back the raw status of std::system; 0 means the command ran and succeeded.
int run_cmd(const std::string& cmd) {
  return std::system((cmd + " >/dev/null 2>&1").c_str());
}

TEST(RunPostpass, NormalAndFusedModesGiveTheSameFilesAndTheirLineSequences) {
  fixtures::TempDir a, b;
  write_recording(a.file("recording-1.wav"), {});
  write_recording(b.file("recording-1.wav"), {});
  const Outcome normal = postpass(a.file("recording-1.wav"), false);
  const Outcome fused = postpass(b.file("recording-1.wav"), true);

  // Must stop the test on failure, as the next line reads index 3.
  ASSERT_EQ(normal.lines.size(), 6u);
  // The text after the prefix depends on the audio, so it is taken from the normal run. The fused
  // run must then report the very same text, but after the resample line, since there trimming and
  // resampling happen together.
  const std::string trimmed = normal.lines[3];
  EXPECT_EQ(trimmed.rfind("STATUS vad_trimmed ", 0), 0u) << trimmed;
  EXPECT_EQ(normal.lines,
            (Strings{"STATUS postpass_scan", "STATUS postpass_aec", "STATUS postpass_vad", trimmed,
                     "STATUS postpass_resample", "STATUS postpass_flac"}));
  EXPECT_EQ(fused.lines,
            (Strings{"STATUS postpass_scan", "STATUS postpass_aec", "STATUS postpass_vad",
                     "STATUS postpass_resample", trimmed, "STATUS postpass_flac"}));

  EXPECT_EQ(normal.result.output, a.file("recording-1-aec3-vad-16k.flac"));
  EXPECT_EQ(fused.result.output, b.file("recording-1-aec3-vad-16k.flac"));
  EXPECT_EQ(normal.result.quality_flags, Strings{});
  EXPECT_EQ(fused.result.quality_flags, Strings{});
  EXPECT_EQ(a.names(),
            (Strings{"recording-1-aec3-vad-16k.flac", "recording-1-aec3-vad-16k.wav",
                     "recording-1-aec3-vad.wav", "recording-1-aec3.wav", "recording-1.wav"}));
  // The fused run has no -aec3-vad.wav: it goes from the echo-cancelled file straight to the 16
  // kHz one.
  EXPECT_EQ(b.names(), (Strings{"recording-1-aec3-vad-16k.flac", "recording-1-aec3-vad-16k.wav",
                                "recording-1-aec3.wav", "recording-1.wav"}));
  for (const char* name : {"recording-1-aec3-vad-16k.wav", "recording-1-aec3-vad-16k.flac"}) {
    EXPECT_EQ(fixtures::read_bytes(a.file(name)), fixtures::read_bytes(b.file(name))) << name;
  }

  // The FLAC holds exactly the samples of the 16 kHz WAV.
  const std::string back = a.file("decoded.wav");
  // Needs the flac command-line tool on the path. The decoded file is written after the directory
  // listings were checked, so it does not disturb them.
  ASSERT_EQ(run_cmd("flac -d -s -f -o '" + back + "' '" + normal.result.output + "'"), 0);
  const auto wav = fixtures::read_pcm16(a.file("recording-1-aec3-vad-16k.wav"));
  EXPECT_EQ(wav.rate, 16000u);
  EXPECT_EQ(fixtures::read_pcm16(back).samples, wav.samples);
}

TEST(RunPostpass, EchoLeakageIsFlaggedWithoutEchoCancellationAndClearWithIt) {
  fixtures::TempDir a, b;
  // With no near-end speech the mic holds the echo and faint noise, which makes leakage plain
  // unless the canceller removes it.
  const Recording echo_only{.near_speech = false, .long_silence = false, .echo_gain = 0.5f};
  write_recording(a.file("recording-2.wav"), echo_only);
  write_recording(b.file("recording-2.wav"), echo_only);
  const Outcome with = postpass(a.file("recording-2.wav"), false);
  EXPECT_EQ(with.result.quality_flags, Strings{});

  // A factory that refuses to make a canceller, so the chain goes on with the raw recording.
  const auto refuse = [](uint32_t) -> vantor::Result<std::unique_ptr<vantor::aec::EchoCanceller>> {
    return vantor::error("aec_create_failed");
  };
  const Outcome without = postpass(b.file("recording-2.wav"), false, refuse);
  EXPECT_EQ(without.result.quality_flags, (Strings{"aec_failed", "high_echo_leakage"}));
  EXPECT_EQ(without.lines[2], "ERROR aec3_failed failover_raw");
  // Neither -aec3 nor -vad in the name: cancellation failed, and there was no long pause to trim.
  EXPECT_EQ(without.result.output, b.file("recording-2-16k.flac"));
}

TEST(RunPostpass, MissingSystemAudioSkipsEchoCancellation) {
  for (bool fused : {false, true}) {
    fixtures::TempDir dir;
    write_recording(dir.file("recording-3.wav"), {.system_audio = false});
    const Outcome run = postpass(dir.file("recording-3.wav"), fused);
    // Other flags may stand between these two, so just the first and the last are checked.
    ASSERT_GE(run.result.quality_flags.size(), 2u);
    EXPECT_EQ(run.result.quality_flags.front(), "system_audio_missing");
    EXPECT_EQ(run.result.quality_flags.back(), "aec_failed");
    EXPECT_EQ(run.lines[2], "ERROR aec3_failed failover_raw");
    EXPECT_EQ(run.result.output, dir.file("recording-3-vad-16k.flac")) << fused;
    EXPECT_FALSE(fs::exists(dir.file("recording-3-aec3.wav")));
  }
}

TEST(RunPostpass, MonoRecordingIsEncodedAsItIs) {
  fixtures::TempDir dir;
  const auto x = fixtures::to_i16(fixtures::speech_like(kRate * 5, kRate, 0.4f, 5));
  fixtures::write_wav(dir.file("recording-4.wav"), {1, kRate, 16, false, {}},
                      std::vector<int32_t>(x.begin(), x.end()));
  const Outcome run = postpass(dir.file("recording-4.wav"), false);
  // The three stereo stages fail in turn and each hands on the file it was given, so the FLAC is
  // made from the recording itself.
  EXPECT_EQ(run.result.quality_flags, Strings{"aec_failed"});
  EXPECT_EQ(
      run.lines,
      (Strings{"STATUS postpass_scan", "STATUS postpass_aec", "ERROR aec3_failed failover_raw",
               "STATUS postpass_vad", "ERROR vad_failed vad_not_stereo", "STATUS postpass_resample",
               "ERROR resample_failed resample_not_stereo", "STATUS postpass_flac"}));
  EXPECT_EQ(run.result.output, dir.file("recording-4.flac"));
  EXPECT_EQ(dir.names(), (Strings{"recording-4.flac", "recording-4.wav"}));
}

TEST(RunPostpass, TwentyFourBitRecordingFallsBackToTheRawFile) {
  fixtures::TempDir dir;
  fixtures::write_wav(dir.file("recording-5.wav"), {2, kRate, 24, false, {}},
                      std::vector<int32_t>(kRate, 1000));
  const Outcome run = postpass(dir.file("recording-5.wav"), true);
  // Trimming fails before there is a plan to fuse, so even in fused mode the lines are the
  // ordinary vad and resample errors. The encoder refuses 24 bits too, which leaves the recording
  // as the output.
  EXPECT_EQ(run.result.quality_flags, Strings{"aec_failed"});
  EXPECT_EQ(run.lines, (Strings{"STATUS postpass_scan", "STATUS postpass_aec",
                                "ERROR aec3_failed failover_raw", "STATUS postpass_vad",
                                "ERROR vad_failed vad_not_pcm16", "STATUS postpass_resample",
                                "ERROR resample_failed resample_not_pcm16", "STATUS postpass_flac",
                                "ERROR flac_failed flac_encode_failed unsupported_wav"}));
  EXPECT_EQ(run.result.output, dir.file("recording-5.wav"));
  EXPECT_EQ(dir.names(), (Strings{"recording-5.wav"}));
}

TEST(RunPostpass, FusedRunAt16kFallsBackToTheNormalTrim) {
  fixtures::TempDir dir;
  write_recording(dir.file("recording-6.wav"), {.rate = 16000});
  const Outcome run = postpass(dir.file("recording-6.wav"), true);
  ASSERT_EQ(run.lines.size(), 7u);
  // The input is already at 16 kHz, so the fused step refuses it. The plan is then applied by the
  // normal trim, which is why the name ends in -vad without -16k.
  EXPECT_EQ(run.lines[4], "ERROR fused_trim_failed fused_unsupported_input");
  EXPECT_EQ(run.lines[5].rfind("STATUS vad_trimmed ", 0), 0u);
  EXPECT_EQ(run.result.output, dir.file("recording-6-aec3-vad.flac"));
  EXPECT_FALSE(fs::exists(dir.file("recording-6-aec3-vad-16k.wav")));
}

TEST(RunPostpass, FusedRunWithNothingToTrimUsesNoVadName) {
  fixtures::TempDir dir;
  write_recording(dir.file("recording-7.wav"), {.long_silence = false, .secs = 10});
  const Outcome run = postpass(dir.file("recording-7.wav"), true);
  // No vad_trimmed line is expected, and the output name goes from -aec3 to -16k directly.
  EXPECT_EQ(run.lines,
            (Strings{"STATUS postpass_scan", "STATUS postpass_aec", "STATUS postpass_vad",
                     "STATUS postpass_resample", "STATUS postpass_flac"}));
  EXPECT_EQ(run.result.output, dir.file("recording-7-aec3-16k.flac"));
}

TEST(RunPostpass, A44100HzRecordingIsTrimmedButNotResampled) {
  fixtures::TempDir dir;
  write_recording(dir.file("recording-8.wav"), {.rate = 44100});
  const Outcome run = postpass(dir.file("recording-8.wav"), false);
  ASSERT_EQ(run.lines.size(), 7u);
  // The trimmed file is still encoded, at its own rate, and the failed resampling adds no quality
  // flag.
  EXPECT_EQ(run.lines[5], "ERROR resample_failed resample_unsupported_rate");
  EXPECT_EQ(run.result.output, dir.file("recording-8-aec3-vad.flac"));
  EXPECT_EQ(run.result.quality_flags, Strings{});
}

// FNV-1a over a file's bytes, as hex.
std::string digest(const std::string& path) {
  uint64_t h = 1469598103934665603ull;
  for (const uint8_t b : fixtures::read_bytes(path)) {
    // The byte goes in before the multiplication; swapping the two steps would change every digest
    // in the table below.
    h ^= b;
    h *= 1099511628211ull;
  }
  // Sixteen digits and the terminator. The format pads with zeros, so a small hash still has the
  // length used in the table.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return hex;
}

// The digests of each stage's file for the default session, taken from the stages as they stood
// before their speed-ups: any change in the bytes a stage writes shows here.
TEST(RunPostpass, EveryStageWritesTheSameBytesAsBefore) {
  struct Case {
    bool fused;
    const char* name;
    const char* digest;
  };
  // Both modes share the digests of the files they both write. The fused run has no row for
  // -aec3-vad.wav because it does not write one.
  const std::vector<Case> cases = {
      {false, "recording-1-aec3.wav", "29253289962e234b"},
      {false, "recording-1-aec3-vad.wav", "24539353c366c585"},
      {false, "recording-1-aec3-vad-16k.wav", "71f60babe4e90173"},
      {false, "recording-1-aec3-vad-16k.flac", "d38233cacda504a4"},
      {true, "recording-1-aec3.wav", "29253289962e234b"},
      {true, "recording-1-aec3-vad-16k.wav", "71f60babe4e90173"},
      {true, "recording-1-aec3-vad-16k.flac", "d38233cacda504a4"},
  };
  fixtures::TempDir normal_dir, fused_dir;
  // The digests hold for exactly this default session: changing write_recording, its seeds or its
  // levels changes them too.
  write_recording(normal_dir.file("recording-1.wav"), {});
  write_recording(fused_dir.file("recording-1.wav"), {});
  postpass(normal_dir.file("recording-1.wav"), false);
  postpass(fused_dir.file("recording-1.wav"), true);
  for (const Case& c : cases) {
    const fixtures::TempDir& dir = c.fused ? fused_dir : normal_dir;
    // The label names the mode, since the same file name occurs in both.
    EXPECT_EQ(digest(dir.file(c.name)), c.digest) << (c.fused ? "fused " : "normal ") << c.name;
  }
}

}  // namespace
