/*
 * Exercises cancel_echo on files: each test writes a WAV in a temporary folder, runs the stage and
 * reads the result, which appears beside the input with "-aec3" added to its name. Channel 0 is
 * the microphone and channel 1 the system sound. Tests that need exact samples or a chosen failure
 * pass a factory for a fake canceller, and the others run the stage without one. Where a failure
 * is expected, the folder's file names show whether output was left behind.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <regex>

#include "aec/cancel_echo.hpp"
#include "audio_fixtures.hpp"
#include "core/log.hpp"
#include "echo_session.hpp"

namespace {

namespace fs = std::filesystem;
using vantor::aec::cancel_echo;

struct Progress {
  std::vector<uint32_t> got;
  // The sink holds a pointer to this object, so the Progress must outlive the cancel_echo call
  // that uses it.
  vantor::aec::ProgressSink sink() {
    return [this](uint32_t p) { got.push_back(p); };
  }
};

// A canceller that counts frames and can be told to refuse one kind of call.
class ScriptedCanceller : public vantor::aec::EchoCanceller {
 public:
  ScriptedCanceller(size_t n, bool refuse_capture, float output)
      : n_(n), refuse_capture_(refuse_capture), output_(output) {}
  size_t frame_length() const override { return n_; }
  void set_stream_delay_ms(int) override {}
  vantor::Status process_render(const float*, float*) override { return {}; }
  vantor::Status process_capture(const float*, float* out) override {
    if (refuse_capture_) return vantor::error("aec_capture_failed");
    // Every sample of the frame gets the same value, so the expected output is known exactly,
    // whatever the input was.
    std::fill(out, out + n_, output_);
    return {};
  }

 private:
  size_t n_;
  bool refuse_capture_;
  float output_;
};

// rate / 100 makes frames of 10 ms, 480 samples at 48000 Hz. The settings are captured by value,
// so the factory stays usable after this call returns.
vantor::aec::CancellerFactory scripted(bool refuse_capture, float output = 0.0f) {
  return [=](uint32_t rate) -> vantor::Result<std::unique_ptr<vantor::aec::EchoCanceller>> {
    return std::unique_ptr<vantor::aec::EchoCanceller>(
        new ScriptedCanceller(rate / 100, refuse_capture, output));
  };
}

// Hands the microphone back untouched and keeps what it was given.
class PassThroughCanceller : public vantor::aec::EchoCanceller {
 public:
  // Owned by the test and only referred to by the canceller, so the record can still be read when
  // the canceller is gone.
  struct Seen {
    std::vector<int> delays;
    std::vector<float> render;
  };
  PassThroughCanceller(size_t n, Seen& seen) : n_(n), seen_(seen) {}
  size_t frame_length() const override { return n_; }
  void set_stream_delay_ms(int ms) override { seen_.delays.push_back(ms); }
  vantor::Status process_render(const float* in, float*) override {
    seen_.render.insert(seen_.render.end(), in, in + n_);
    return {};
  }
  vantor::Status process_capture(const float* in, float* out) override {
    std::copy(in, in + n_, out);
    return {};
  }

 private:
  size_t n_;
  Seen& seen_;
};

// Answers the length of x when all samples are zero.
template <class T>
long first_nonzero(const std::vector<T>& x) {
  return std::find_if(x.begin(), x.end(), [](T v) { return v != 0; }) - x.begin();
}

// For an echo 250 ms late, the render stream starts 250 - 40 = 210 ms late, which leaves the echo
// 40 ms behind it. For an echo 0 ms late that would need render to start before the file does, so
// the microphone is delayed instead and the render offset is 0. Without an echo there is no
// estimate and nothing is shifted.
TEST(CancelEcho, LinesTheStreamsUpSoThatTheEchoIs40MsLate) {
  const auto& voices = fixtures::session_voices();
  struct Case {
    const char* name;
    double delay_ms;
    float echo_scale;
    // Where the canceller's render stream starts, against the system channel (ms; the
    // microphone held back shows as 0); none: unshifted, as without an estimate.
    std::optional<double> render_late_ms;
  } cases[] = {
      {"no echo", 250, 0.0f, std::nullopt},
      {"echo 250 ms late", 250, 1.0f, 210.0},
      {"echo 0 ms late", 0, 1.0f, 0.0},  // the microphone is held back 40 ms instead
  };
  for (const Case& c : cases) {
    fixtures::TempDir dir;
    const std::string in = dir.file("in.wav");
    // An odd length: the last frame is partial.
    auto s = fixtures::echo_session(voices, c.delay_ms, 7, c.echo_scale);
    s.mic.resize(s.mic.size() - 1234);
    // Cut to the microphone's new length, since the two channels are interleaved in one file.
    s.sys.resize(s.mic.size());
    fixtures::write_stereo16(in, 48000, s.mic, s.sys);
    PassThroughCanceller::Seen seen;
    auto factory =
        [&seen](uint32_t rate) -> vantor::Result<std::unique_ptr<vantor::aec::EchoCanceller>> {
      return std::unique_ptr<vantor::aec::EchoCanceller>(
          new PassThroughCanceller(rate / 100, seen));
    };
    ASSERT_TRUE(cancel_echo(in, nullptr, nullptr, factory).ok()) << c.name;

    // The file comes out as it went in: every frame, in step, both channels.
    const auto out = fixtures::read_pcm16(dir.file("in-aec3.wav"));
    EXPECT_EQ(out.channel(0), s.mic) << c.name;
    EXPECT_EQ(out.channel(1), s.sys) << c.name;
    // The delay is set once, to 0: the alignment comes from shifting the streams, not from telling
    // the canceller about it.
    EXPECT_EQ(seen.delays, std::vector<int>{0}) << c.name;

    // Subtracting the system channel's own leading silence leaves only the shift that the stage
    // added, in samples.
    const long offset = first_nonzero(seen.render) - first_nonzero(s.sys);
    if (!c.render_late_ms) {
      EXPECT_EQ(offset, 0) << c.name;
      // Rounds up to whole frames of 480, as the last one is padded: 1000 samples would become
      // 1440.
      EXPECT_EQ(seen.render.size(), (s.sys.size() + 479) / 480 * 480) << c.name;
    } else {
      // 48 samples make 1 ms, so 210 ms is an offset of 10080 samples. The estimate may be off by
      // 3 ms.
      EXPECT_NEAR(static_cast<double>(offset) / 48.0, *c.render_late_ms, 3.0) << c.name;
      // Held back microphone: the canceller runs 40 ms (1920 samples) past the file's end.
      const size_t processed = s.sys.size() + (c.delay_ms < 40 ? 1920 : 0);
      // One frame of tolerance covers the padding of the last frame.
      EXPECT_NEAR(static_cast<double>(seen.render.size()), static_cast<double>(processed), 480.0)
          << c.name;
    }
    // Render is the system channel, sample for sample, from where it starts to the file's end.
    const size_t from = static_cast<size_t>(std::max(offset, 0L));
    for (size_t i = 0; i + from < s.sys.size(); ++i) {
      // Dividing a 16-bit sample by 32768, a power of two, is exact in float, so plain equality is
      // right here.
      ASSERT_EQ(seen.render[i + from], static_cast<float>(s.sys[i]) / 32768.0f) << c.name << i;
    }
  }
}

TEST(CancelEcho, LogsTheEstimatedEchoDelay) {
  const auto& voices = fixtures::session_voices();
  struct Case {
    float echo_scale;
    const char* pattern;
  } cases[] = {
      {1.0f,
       R"(aec_echo_delay delay_ms=(248|249|250|251|252)\.\d strength=0\.\d\d prominence=\d+\.\d far_s=20)"},
      {0.0f, R"(aec_echo_delay delay_ms=none strength=-?0\.\d\d prominence=\d\.\d far_s=20)"},
  };
  for (const Case& c : cases) {
    fixtures::TempDir dir;
    const auto s = fixtures::echo_session(voices, 250, 7, c.echo_scale);
    fixtures::write_stereo16(dir.file("in.wav"), 48000, s.mic, s.sys);
    auto sink = std::make_shared<vantor::log::MemorySink>();
    vantor::log::install(sink);
    const auto st = cancel_echo(dir.file("in.wav"), nullptr, nullptr);
    // Removed before the assertions, because a failing ASSERT leaves the test at once and the sink
    // would stay installed for the tests that follow.
    vantor::log::uninstall();
    ASSERT_TRUE(st.ok());
    const auto records = sink->records();
    ASSERT_EQ(records.size(), 1u);
    // regex_match must cover the whole message, so an added field fails too. Without an echo the
    // pattern allows a single digit before the point, which keeps prominence below 10.
    EXPECT_TRUE(std::regex_match(records[0].message, std::regex(c.pattern))) << records[0].message;
    EXPECT_EQ(records[0].target, "vantor::capture");
    EXPECT_EQ(records[0].level, vantor::log::Level::Info);
  }
}

TEST(CancelEcho, RemovesAtLeast10DbOfASyntheticEchoAfterConvergence) {
  fixtures::TempDir dir;
  const std::string in = dir.file("recording-5.wav");
  const size_t n = 48000 * 20;
  const auto far = fixtures::noise(n, 0.4f, 11);
  const auto mic = fixtures::delayed(far, 48 * 12, 0.3f);  // 12 ms away, 10 dB down
  const auto mic16 = fixtures::to_i16(mic), far16 = fixtures::to_i16(far);
  fixtures::write_stereo16(in, 48000, mic16, far16);
  Progress progress;
  ASSERT_TRUE(cancel_echo(in, nullptr, progress.sink()).ok());

  const auto out = fixtures::read_pcm16(dir.file("recording-5-aec3.wav"));
  ASSERT_EQ(out.frames(), n);
  const auto left = out.channel(0);
  // Measures only the second half, from 10 s on, which gives the canceller the first 10 s to
  // adapt. The microphone holds nothing but echo, so the drop in level is the echo removed.
  const double before = fixtures::rms_db16(mic16, n / 2, n);
  const double after = fixtures::rms_db16(left, n / 2, n);
  EXPECT_LE(after - before, -10.0) << "echo " << before << " dB, residual " << after << " dB";
  EXPECT_EQ(out.channel(1), far16);  // the system channel is copied bit for bit
  EXPECT_EQ(progress.got.back(), 100u);
  // Repeated values are allowed; only a step backwards fails.
  EXPECT_TRUE(std::is_sorted(progress.got.begin(), progress.got.end()));
}

TEST(CancelEcho, PartialLastFrameAndProgressSteps) {
  struct Case {
    uint32_t rate;
    size_t frames;
    // Percent done after each full frame, rounded down: 480 of 1000 frames is 48, 960 is 96, and
    // 441 of 887 is 49. A partial last frame adds no step, so 100 is reached only when the length
    // is a whole number of frames, and an empty file reports nothing.
    std::vector<uint32_t> progress;
  } cases[] = {
      {48000, 0, {}},
      {48000, 1000, {48, 96}},  // two full frames of 480, then 40 real frames
      {48000, 4800, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
      {44100, 882 + 5, {49, 99}},  // frames of 441
  };
  for (const Case& c : cases) {
    fixtures::TempDir dir;
    const std::string in = dir.file("in.wav");
    const auto x = fixtures::to_i16(fixtures::noise(c.frames, 0.2f, 5));
    const auto y = fixtures::to_i16(fixtures::noise(c.frames, 0.2f, 6));
    fixtures::write_stereo16(in, c.rate, x, y);
    Progress progress;
    ASSERT_TRUE(cancel_echo(in, nullptr, progress.sink()).ok()) << c.frames;
    const auto out = fixtures::read_pcm16(dir.file("in-aec3.wav"));
    EXPECT_EQ(out.rate, c.rate);
    // The padding of the last frame must not reach the file.
    EXPECT_EQ(out.frames(), c.frames);
    EXPECT_EQ(out.channel(1), y);
    EXPECT_EQ(progress.got, c.progress) << c.frames;
  }
}

TEST(CancelEcho, AnAbsurdRateIsRefusedLikeAnyRateTheCancellerCannotRun) {
  fixtures::TempDir dir;
  const std::string in = dir.file("in.wav");
  fixtures::write_wav(in, {2, 4'000'000'000u, 16, false, {}}, {1, 2, 3, 4});
  auto s = cancel_echo(in, nullptr, nullptr);
  ASSERT_FALSE(s.ok());
  // The rate is refused only once a frame is rendered, hence the render code and not
  // aec_bad_sample_rate. The folder listing then shows that the output already begun was removed.
  EXPECT_EQ(s.code(), "aec_render_failed");
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"in.wav"}));
  // Without samples no frame reaches the canceller, and the stage succeeds.
  fixtures::write_wav(in, {2, 4'000'000'000u, 16, false, {}}, {});
  EXPECT_TRUE(cancel_echo(in, nullptr, nullptr).ok());
}

TEST(CancelEcho, FillsTheEnergyTrackWithTheWrittenFrames) {
  fixtures::TempDir dir;
  const std::string in = dir.file("in.wav");
  const auto x = fixtures::to_i16(fixtures::speech_like(48000 * 2, 48000, 0.5f, 2));
  const auto y = fixtures::to_i16(fixtures::noise(48000 * 2, 0.1f, 3));
  fixtures::write_stereo16(in, 48000, x, y);
  vantor::trim::EnergyTrack track(48000);
  ASSERT_TRUE(cancel_echo(in, &track, nullptr).ok());
  track.flush_window();

  const auto out = fixtures::read_pcm16(dir.file("in-aec3.wav"));
  // Rebuilt from the samples in the output file, so the test fails if the track was fed the input
  // or the padding instead. Both tracks are flushed before the comparison.
  vantor::trim::EnergyTrack expect(48000);
  for (size_t i = 0; i < out.frames(); ++i)
    expect.push_frame(out.samples[2 * i], out.samples[2 * i + 1]);
  expect.flush_window();
  // 2 s in 200 windows makes each window 10 ms, or 480 frames.
  ASSERT_EQ(track.energies().size(), 200u);
  for (size_t i = 0; i < 200; ++i) {
    ASSERT_EQ(track.energies()[i].mic, expect.energies()[i].mic) << i;
    ASSERT_EQ(track.energies()[i].sys, expect.energies()[i].sys) << i;
  }
}

TEST(CancelEcho, CancellerOutputIsScaledBy32768AndClamped) {
  using vantor::aec::canceller_sample_to_i16;
  // 1.0 times 32768 is 32768, one more than a 16-bit sample can hold, so it is clamped to 32767.
  // The lower end, -32768, fits without clamping.
  EXPECT_EQ(canceller_sample_to_i16(1.0f), 32767);
  EXPECT_EQ(canceller_sample_to_i16(-1.0f), -32768);
  EXPECT_EQ(canceller_sample_to_i16(2.5f), 32767);
  EXPECT_EQ(canceller_sample_to_i16(0.5f), 16384);
  EXPECT_EQ(canceller_sample_to_i16(-0.5f / 32768.0f), -1);  // half away from zero

  fixtures::TempDir dir;
  const std::string in = dir.file("in.wav");
  fixtures::write_stereo16(in, 48000, std::vector<int16_t>(500, 1), std::vector<int16_t>(500, 2));
  ASSERT_TRUE(cancel_echo(in, nullptr, nullptr, scripted(false, -1.0f)).ok());
  const auto out = fixtures::read_pcm16(dir.file("in-aec3.wav"));
  // 500 samples are one full frame of 480 and 20 from a partial one, so both ways of writing are
  // covered.
  EXPECT_EQ(out.channel(0), std::vector<int16_t>(500, -32768));
}

TEST(CancelEcho, EveryFailureReturnsItsCodeAndLeavesNoOutput) {
  struct Case {
    const char* code;
    std::function<void(const std::string& in, fixtures::TempDir&)> make;
    // 0 means no limit.
    uint64_t size_limit = 0;
    bool refuse_capture = false;
  };
  const std::vector<int32_t> four = {1, 2, 3, 4};
  // Writes the same noise to both channels. 8 s at 48000 Hz take 48000 * 8 * 4 = 1,536,000 bytes,
  // well past the limit of 100,000 in the write case.
  auto noise_input = [](const std::string& in, uint32_t rate, size_t secs) {
    const auto x = fixtures::to_i16(fixtures::noise(rate * secs, 0.3f, 3));
    fixtures::write_stereo16(in, rate, x, x);
  };
  std::vector<Case> cases = {
      {"aec_open_failed", [](const std::string&, fixtures::TempDir&) {}},
      {"aec_not_stereo",
       [&](const std::string& in, fixtures::TempDir&) {
         fixtures::write_wav(in, {1, 48000, 16, false, {}}, four);
       }},
      {"aec_not_pcm16",
       [&](const std::string& in, fixtures::TempDir&) {
         fixtures::write_wav(in, {2, 48000, 24, false, {}}, four);
       }},
      {"aec_create_failed",
       [&](const std::string& in, fixtures::TempDir& dir) {
         fixtures::write_wav(in, {2, 48000, 16, false, {}}, four);
         // A folder standing at the output path keeps the file from being created. It must still
         // be there afterwards.
         fs::create_directory(dir.file("in-aec3.wav"));
       }},
      {"aec_bad_sample_rate",
       [&](const std::string& in, fixtures::TempDir&) {
         // 99 / 100 is 0 in whole numbers, so a 10 ms frame would hold no samples.
         fixtures::write_wav(in, {2, 99, 16, false, {}}, four);
       }},
      {"aec_read_failed",
       [&](const std::string& in, fixtures::TempDir&) {
         fixtures::write_wav(in, {2, 48000, 16, false, 40000}, std::vector<int32_t>(3000, 5));
       }},
      {"aec_render_failed",
       [&](const std::string& in, fixtures::TempDir&) { noise_input(in, 4000, 1); }},
      {"aec_capture_failed",
       [&](const std::string& in, fixtures::TempDir&) { noise_input(in, 48000, 1); }, 0, true},
      {"aec_write_failed",
       [&](const std::string& in, fixtures::TempDir&) { noise_input(in, 48000, 8); }, 100'000},
      {"aec_finalize_failed",
       [&](const std::string& in, fixtures::TempDir&) { noise_input(in, 48000, 1); }, 1000},
  };
  for (const Case& c : cases) {
    fixtures::TempDir dir;
    const std::string in = dir.file("in.wav");
    c.make(in, dir);
    // Taken after make, so the input and the folder from the create case count as already present.
    const auto before = dir.names();
    vantor::Status s;
    {
      // Set only after the input is written, so the input itself is not cut short, and lifted at
      // the end of this block before the next case writes its own files.
      std::optional<fixtures::FileSizeLimit> limit;
      if (c.size_limit) limit.emplace(c.size_limit);
      s = c.refuse_capture ? cancel_echo(in, nullptr, nullptr, scripted(true))
                           : cancel_echo(in, nullptr, nullptr);
    }
    ASSERT_FALSE(s.ok()) << c.code;
    EXPECT_EQ(s.code(), c.code);
    EXPECT_EQ(dir.names(), before) << c.code;
  }
}

}  // namespace
