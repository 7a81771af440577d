// Record mode run as a process on the scripted audio system, with time running faster.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "child_process.hpp"
#include "stereo_wav.hpp"
#include "wav/header.hpp"

using namespace vantor::capture;
using namespace vantor::capture::testing;
namespace fs = std::filesystem;

namespace {

// Path of the helper built against the scripted audio system, supplied by the build as a macro.
const std::string kScripted = VANTOR_CAPTURE_SCRIPTED_BINARY;

// One helper run in a temporary folder. The constructor writes the script and launches the process
// at once, so a test that calls started() next is already racing with the start-up, and one that
// sends a command straight away reaches the helper while its devices may still be opening.
class Recording {
 public:
  // `scale` is how much faster time runs than the wall clock: at the default 10, a 300 ms sleep in
  // a test stands for about 3 s of recording. `out_name` may name a folder that does not exist, to
  // make file creation fail.
  Recording(const std::string& script, std::vector<std::string> extra = {}, double scale = 10.0,
            bool stdout_closed = false, std::string out_name = "recording-1.wav")
      : out(dir / out_name) {
    // The temporary stream is closed at the end of this statement, so the whole script is on disk
    // before the process below is launched.
    std::ofstream(dir / "script.txt") << script;
    std::vector<std::string> args = {"--out", out};
    args.insert(args.end(), extra.begin(), extra.end());
    proc = std::make_unique<ChildProcess>(
        kScripted, args,
        std::map<std::string, std::string>{{"VANTOR_CAPTURE_SCRIPT", dir / "script.txt"},
                                           {"VANTOR_CAPTURE_TIME_SCALE", std::to_string(scale)}},
        "", stdout_closed);
  }

  // Waits for the line that ends the start phase. Tests in which the start fails or is cut short
  // must use wait_exit() instead, as that line does not come.
  bool started() {
    return proc->wait_line(
        [](const std::string& l) { return l.rfind("STATUS recording ", 0) == 0; });
  }
  int stop() {
    proc->send("stop\n");
    return proc->wait_exit();
  }
  // Names of what the run left behind, without the script the fixture wrote itself. Sorted because
  // directory iteration has no defined order, so tests can compare against a literal list.
  std::vector<std::string> files() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path())) {
      if (e.path().filename() != "script.txt") names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // Declared first because `out` is built from it, and members are destroyed in reverse order: the
  // process handle goes before the folder it writes to.
  TempDir dir;
  std::string out;
  std::unique_ptr<ChildProcess> proc;
};

// The two tracks differ in sample format and rate on purpose of coverage: the results are judged
// at 48 kHz, so the 44.1 kHz system tone must come out at 1000 Hz after conversion. Different
// amplitudes also make swapped channels show.
const char* kTwoTones =
    "mic format=f32 channels=2 rate=48000 source=sine:440:0.5\n"
    "system format=s16 channels=2 rate=44100 source=sine:1000:0.25\n";

// Counts lines that begin with `prefix`. Matching at the line start keeps "LEVEL" from counting
// "SYSLEVEL" lines: "LEVEL 0.35\nSYSLEVEL 0.17\n" holds one "LEVEL". A last line without its
// newline is not counted.
size_t count_prefix(const std::string& text, const std::string& prefix) {
  size_t n = 0, from = 0;
  for (size_t lf; (lf = text.find('\n', from)) != std::string::npos; from = lf + 1) {
    if (text.compare(from, prefix.size(), prefix) == 0) ++n;
  }
  return n;
}

}  // namespace

TEST(RecordMode, RecordsMicLeftAndSystemRight) {
  Recording r(kTwoTones);
  ASSERT_TRUE(r.started());
  ASSERT_TRUE(r.proc->wait_line([](const std::string& l) { return l.rfind("SYSLEVEL ", 0) == 0; }));
  // About 3 s of recorded time, well over the one second of samples required below.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(r.stop(), 0);
  auto lines = r.proc->status_lines();
  // Starting, recording and stopped; the meter lines are not part of status_lines(). The middle
  // one was already matched by started().
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "STATUS starting");
  EXPECT_EQ(lines[2], "STATUS stopped " + r.out);
  EXPECT_EQ(r.files(), (std::vector<std::string>{"recording-1.wav"}));
  auto w = StereoWav::load(r.out);
  ASSERT_EQ(w.channels, 2);
  ASSERT_GT(w.left.size(), 48'000u);
  EXPECT_NEAR(tone_hz(w.left), 440.0, 2.0);
  EXPECT_NEAR(tone_hz(w.right), 1000.0, 3.0);
  EXPECT_NEAR(rms_after_onset(w.left), 0.5 / std::sqrt(2.0), 0.01);
  EXPECT_NEAR(rms_after_onset(w.right), 0.25 / std::sqrt(2.0), 0.01);
  const auto out = r.proc->out();
  // A sine's RMS is its amplitude over the square root of 2: 0.5 gives 0.3536 and 0.25 gives
  // 0.1768. Matching by prefix leaves the later digits free.
  EXPECT_GT(count_prefix(out, "LEVEL 0.35"), 0u);
  EXPECT_GT(count_prefix(out, "SYSLEVEL 0.17"), 0u);
  // Ten meter lines a second per track at most, though packets come a hundred times a second.
  const double seconds = static_cast<double>(w.left.size()) / 48'000;
  // For 3 s of audio this allows 32 lines and the lower bound below asks for 6. The rate is taken
  // from the recorded length, not the wall clock, because time is scaled.
  EXPECT_LE(count_prefix(out, "LEVEL "), seconds * 10 + 2);
  EXPECT_LE(count_prefix(out, "SYSLEVEL "), seconds * 10 + 2);
  EXPECT_GE(count_prefix(out, "LEVEL "), seconds * 2);
  EXPECT_NE(r.proc->err().find("[vantor-capture] drift mic: "), std::string::npos);
}

// With --keep-temps the microphone's temporary track stays beside the result, named after the
// output file. No system track appears, and the right channel must be exactly zero, not merely
// quiet.
TEST(RecordMode, MicOnlyAndKeepTemps) {
  Recording r(kTwoTones, {"--mic-only", "--keep-temps"});
  ASSERT_TRUE(r.started());
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(r.stop(), 0);
  EXPECT_EQ(r.files(), (std::vector<std::string>{"recording-1.mic.caf", "recording-1.wav"}));
  auto w = StereoWav::load(r.out);
  EXPECT_GT(rms_after_onset(w.left), 0.3);
  EXPECT_EQ(rms_of(w.right), 0.0);
  EXPECT_EQ(count_prefix(r.proc->out(), "SYSLEVEL"), 0u);
}

TEST(RecordMode, PauseAndResumeLines) {
  Recording r(kTwoTones, {}, 5.0);
  ASSERT_TRUE(r.started());
  r.proc->send("pause\n");
  ASSERT_TRUE(r.proc->wait_line_equal("STATUS paused"));
  // Repeated and oddly written commands: a padded one with a carriage return, an upper-case one,
  // and a second resume. None may add a status line, which the total of five below checks.
  r.proc->send(" pause\r\n");
  std::this_thread::sleep_for(std::chrono::milliseconds(400));  // 2 s with no meters
  r.proc->send("PAUSE\nresume\n");
  ASSERT_TRUE(r.proc->wait_line_equal("STATUS resumed"));
  r.proc->send("resume\n");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(r.stop(), 0);
  auto lines = r.proc->status_lines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[2], "STATUS paused");
  EXPECT_EQ(lines[3], "STATUS resumed");
  const auto out = r.proc->out();
  const auto paused = out.find("STATUS paused\n"), resumed = out.find("STATUS resumed\n");
  // Only a block stamped just before the pause may still be metered after its line.
  EXPECT_LE(count_prefix(out.substr(paused, resumed - paused), "LEVEL") +
                count_prefix(out.substr(paused, resumed - paused), "SYSLEVEL"),
            2u);
}

// The delayed open keeps the start phase going while the command arrives. The pause must be held
// back until the recording line is out, and the stalled device makes sure there is no audio to
// save, hence exit code 2.
TEST(RecordMode, PauseDuringStartComesRightAfterRecording) {
  Recording r("mic open_delay=1 event=stall at=0\n", {"--mic-only"});
  r.proc->send("pause\n");
  ASSERT_TRUE(r.started());
  ASSERT_TRUE(r.proc->wait_line_equal("STATUS paused"));
  EXPECT_EQ(r.stop(), 2);  // nothing was captured outside the pause
  auto lines = r.proc->status_lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2], "STATUS paused");
  EXPECT_EQ(lines[3], "ERROR stopped_early recording stopped before capture began");
}

// End of input must act just like a stop command, so both run through the same checks. The whole
// output is compared, which rules out stray meter lines too, and the folder must end up empty even
// though --keep-temps was given.
TEST(RecordMode, StopDuringStartBeforeAnyAudio) {
  for (bool close_input : {false, true}) {
    // A device that delivers nothing yet: no block can slip in before the stop.
    Recording r("mic open_delay=1 event=stall at=0\n", {"--mic-only", "--keep-temps"});
    if (close_input) {
      r.proc->close_stdin();
    } else {
      r.proc->send("stop\n");
    }
    EXPECT_EQ(r.proc->wait_exit(), 2);
    EXPECT_EQ(r.proc->out(),
              "STATUS starting\nERROR stopped_early recording stopped before capture began\n");
    EXPECT_TRUE(r.files().empty());
  }
}

// The slow system device holds the start phase open while the microphone already delivers. Audio
// captured by then is worth keeping: the run exits with 0 and writes the file, though no recording
// line was ever printed.
TEST(RecordMode, StopDuringStartAfterAudioFromTheFirstTrack) {
  Recording r("mic source=sine:300:0.5\nsystem open_delay=1\n");
  r.proc->send("stop\n");
  EXPECT_EQ(r.proc->wait_exit(), 0);
  auto lines = r.proc->status_lines();
  EXPECT_EQ(lines, (std::vector<std::string>{"STATUS starting", "STATUS stopped " + r.out}));
  EXPECT_GT(rms_of(StereoWav::load(r.out).left), 0.1);
}

TEST(RecordMode, StartErrorsDeleteEveryTempTrack) {
  struct Case {
    std::string script;
    std::string line;
  };
  // The code 0x80070005 is reported as a permission error whichever device or step returns it; the
  // other codes are printed in hex with the track's name. The block_align case is a contradiction:
  // two f32 channels take 8 bytes a frame, not 4. The last two cover a capture thread that dies
  // and one that never reports.
  const Case cases[] = {
      {"system enumerator_error=0x88890008\n",
       "ERROR engine_start system start failed (0x88890008)"},
      {"mic enumerator_error=0x80070005\n", "ERROR mic_permission microphone access not granted"},
      {"system enumerator_error=0x80070005\n",
       "ERROR mic_permission microphone access not granted"},
      {"mic open_error=0x80070005\n", "ERROR mic_permission microphone access not granted"},
      {"mic open_error=0x8889000A\n", "ERROR engine_start mic start failed (0x8889000A)"},
      {"mic format=s24\n", "ERROR engine_start mic mix format not supported"},
      {"mic format=f64\n", "ERROR engine_start mic mix format not supported"},
      {"mic format=f32 channels=2 block_align=4\n",
       "ERROR engine_start mic mix format not supported"},
      {"mic open=throw\n", "ERROR start_failed capture thread exited during start"},
      {"system open=hang\n", "ERROR start_failed capture thread did not report its start in time"},
  };
  for (const auto& c : cases) {
    Recording r(c.script);
    EXPECT_EQ(r.proc->wait_exit(), 2) << c.script;
    auto lines = r.proc->status_lines();
    EXPECT_EQ(lines, (std::vector<std::string>{"STATUS starting", c.line})) << c.script;
    EXPECT_TRUE(r.files().empty()) << c.script;
  }
}

// The fixture does not create missing-dir, so opening the temporary track beside the output fails.
// The empty script leaves the devices at their defaults.
TEST(RecordMode, TempTrackThatCannotBeCreated) {
  Recording r("", {}, 10.0, false, "missing-dir/recording-1.wav");
  EXPECT_EQ(r.proc->wait_exit(), 2);
  EXPECT_EQ(r.proc->out(), "STATUS starting\nERROR start_failed could not create a temp track\n");
  EXPECT_TRUE(r.files().empty());
}

// An unsupported format ends the run when it is the microphone's, but for the system track it is
// only a warning: the recording starts and the right channel is filled with zeros.
TEST(RecordMode, SystemUnavailableAtStartStillRecords) {
  Recording r("system format=s24\n");
  ASSERT_TRUE(r.started());
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(r.stop(), 0);
  EXPECT_NE(r.proc->err().find("[vantor-capture] system audio unavailable at start; retrying\n"),
            std::string::npos);
  auto w = StereoWav::load(r.out);
  EXPECT_GT(rms_of(w.left), 0.1);
  EXPECT_EQ(rms_of(w.right), 0.0);
}

TEST(RecordMode, SilentMicrophoneWarnsAndRecovers) {
  // The mute covers the first 7 s of scripted time, about 0.7 s of real time. That is long enough
  // for the warning, and the tone after it brings the recovery line.
  Recording r("mic source=sine:440:0.5 event=mute at=0 for=7\n", {}, 10.0);
  ASSERT_TRUE(r.started());
  ASSERT_TRUE(r.proc->wait_line_equal("STATUS mic_recovered"));
  EXPECT_EQ(r.stop(), 0);
  auto lines = r.proc->status_lines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[2], "WARN mic_silent");
  EXPECT_EQ(lines[3], "STATUS mic_recovered");
  EXPECT_NE(r.proc->err().find("[vantor-capture] mic delivered no signal in the check window\n"),
            std::string::npos);
}

TEST(RecordMode, SystemOnlyHasNoMicrophoneWatch) {
  Recording r("system source=silence\n", {"--system-only"}, 20.0);
  ASSERT_TRUE(r.started());
  // This is longer than the 7 s mute that triggers the warning in the test above, so a watch
  // wrongly applied to the system track would add a fourth status line.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // 10 s of silence
  EXPECT_EQ(r.stop(), 0);
  EXPECT_EQ(r.proc->status_lines().size(), 3u);
}

TEST(RecordMode, LostDeviceAndChangedDefaultAreReopened) {
  Recording r(
      "mic source=sine:440:0.5 event=lost at=1 for=0.6\n"
      "system source=sine:1000:0.5 event=default_changed at=1.5\n",
      {}, 1.0);  // positions are checked: real time keeps scheduling delays small
  ASSERT_TRUE(r.started());
  ASSERT_TRUE(r.proc->wait_stderr("system device lost or default changed; reopening"));
  ASSERT_TRUE(r.proc->wait_stderr("mic device lost or default changed; reopening"));
  // The default changes at 1.5 s, so this takes the recording to about 3 s, past the last window
  // checked below, which ends at 2.5 s.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_EQ(r.stop(), 0);
  auto w = StereoWav::load(r.out);
  // The microphone was away for 0.6 s: that span is silence, and audio resumes after it.
  const size_t at = 48'000;
  // The loss at 1 s is sample 48,000. The windows are 0.5 to 0.9 s (tone), 1.1 to 1.5 s (inside
  // the gap that lasts until 1.6 s) and 2.0 to 2.5 s (tone again). The margins leave room for
  // packet edges and the time to reopen.
  EXPECT_GT(rms_of(w.left, at - 24'000, at - 4'800), 0.3);
  EXPECT_LT(rms_of(w.left, at + 4'800, at + 24'000), 0.01);
  EXPECT_GT(rms_of(w.left, at + 48'000, at + 72'000), 0.3);
  EXPECT_GT(rms_of(w.right, w.right.size() - 24'000), 0.3);
}

TEST(RecordMode, DriftIsMeasuredAndCorrected) {
  Recording r("mic skew=1000 packet=96\nsystem skew=0 packet=96\n", {}, 40.0);
  ASSERT_TRUE(r.started());
  std::this_thread::sleep_for(std::chrono::milliseconds(4'000));  // about 160 s
  EXPECT_EQ(r.stop(), 0);
  const std::string err = r.proc->err();
  const auto at = err.find("[vantor-capture] drift mic: +");
  ASSERT_NE(at, std::string::npos) << err;
  // 29 is the length of the text searched for above, plus sign included, so parsing starts at the
  // first digit. The system figure below is parsed from its sign, since it may fall on either side
  // of zero.
  const double ppm = std::stod(err.substr(at + 29));
  EXPECT_NE(err.find("ppm, corrected\n", at), std::string::npos) << err;
  // Both tracks lose a few milliseconds at the stop (more when time runs faster on a busy
  // machine), so their difference is the skew.
  const auto sys = err.find("drift system: ");
  ASSERT_NE(sys, std::string::npos) << err;
  // Taking the difference cancels what both tracks lose alike: +950 for the microphone and -50 for
  // the system still give 1000. Over 160 s, 1000 ppm is 0.16 s, and the tolerance of 400 ppm is 64
  // ms.
  EXPECT_NEAR(ppm - std::stod(err.substr(sys + 14)), 1000.0, 400.0) << err;
}

// Each signal must end the run as the stop command does: exit code 0 and a finished file, named in
// the last status line.
TEST(RecordMode, SignalsStopTheRecording) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    Recording r(kTwoTones);
    ASSERT_TRUE(r.started());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    r.proc->signal(sig);
    EXPECT_EQ(r.proc->wait_exit(), 0) << sig;
    EXPECT_EQ(r.proc->status_lines().back(), "STATUS stopped " + r.out);
  }
}

TEST(RecordMode, AClosedStandardOutputDoesNotStopTheHelper) {
  Recording r(kTwoTones, {}, 10.0, true);
  // With no standard output there is no line to wait for, so a fixed sleep stands in for
  // started(). The exit code and the file are the evidence.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_EQ(r.stop(), 0);
  EXPECT_GT(rms_after_onset(StereoWav::load(r.out).left), 0.3);
}

TEST(RecordMode, BrokenPacketsBecomeSilenceWithoutShiftingTime) {
  // Declared before the recording so that it is destroyed after it: the helper reads mic.wav from
  // here while it runs.
  TempDir files;
  {
    // One second of 600 Hz, then the file ends: the device goes on with silence.
    std::vector<int16_t> tone(48'000);
    for (size_t i = 0; i < tone.size(); ++i) {
      tone[i] = static_cast<int16_t>(16000 * std::sin(2 * M_PI * 600 * i / 48000.0));
    }
    auto h = wav_header(1, tone.size() * 2);
    std::vector<uint8_t> b(h.begin(), h.end());
    b.resize(h.size() + tone.size() * 2);
    // Copies the samples in the host's byte order, which matches WAV's on a little-endian machine.
    std::memcpy(&b[h.size()], tone.data(), tone.size() * 2);
    write_bytes(files / "mic.wav", b);
  }
  Recording r("mic format=s16 channels=1 source=wav:" + (files / "mic.wav") +
                  " event=timestamp_error at=0.2 for=0.5\n"
                  "system source=sine:1000:0.5 event=silent at=0.5 for=0.5\n"
                  "system event=null_data at=1.5 for=0.5\n"
                  "system event=discontinuity at=1.2\n",
              {}, 1.0);  // positions are checked: real time keeps scheduling delays small
  ASSERT_TRUE(r.started());
  std::this_thread::sleep_for(std::chrono::milliseconds(2600));
  EXPECT_EQ(r.stop(), 0);
  auto w = StereoWav::load(r.out);
  ASSERT_GT(w.left.size(), 2u * 48'000u);
  // The microphone's tone ends one second after its device opened; packets without a
  // timestamp neither add nor remove time.
  size_t last_tone = 0;
  // Finds the end of the tone as the last sample above 1000, far below the tone's peak of 16,000.
  // Dropping or doubling the 0.5 s of packets without a timestamp would move it by 24,000 samples,
  // five times the tolerance.
  for (size_t i = 0; i < w.left.size(); ++i) {
    if (std::abs(w.left[i]) > 1000) last_tone = i;
  }
  EXPECT_NEAR(static_cast<double>(last_tone), 48'000.0, 4'800.0);
  // The first 40,000 samples, about 0.83 s, include the whole span of timestamp errors from 0.2 to
  // 0.7 s, so gaps or repeats there would disturb the measured pitch.
  EXPECT_NEAR(tone_hz(std::vector<int16_t>(w.left.begin(), w.left.begin() + 40'000)), 600.0, 3.0);
  // System: tone, silence from 0.5 s to 1 s, tone, silence from 1.5 s to 2 s, tone.
  EXPECT_GT(rms_of(w.right, 4'800, 19'200), 0.3);
  EXPECT_LT(rms_of(w.right, 28'800, 43'200), 0.001);
  // This window, 1.15 to 1.4 s, straddles the discontinuity flagged at 1.2 s, which must not cost
  // any sound. The silent windows on either side stay 0.1 s clear of the edges of their events.
  EXPECT_GT(rms_of(w.right, 55'200, 67'200), 0.3);
  EXPECT_LT(rms_of(w.right, 76'800, 91'200), 0.001);
  EXPECT_GT(rms_of(w.right, 100'800, 120'000), 0.3);
}
