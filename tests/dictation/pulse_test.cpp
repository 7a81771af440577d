// The PulseAudio microphone against a private server (tests/support/with_pulse_sine.sh) whose
// default source is a 440 Hz sine.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <thread>

#include "core/clock.hpp"
#include "dictation/level_meter.hpp"
#include "dictation/mic_thread.hpp"
#include "dictation/pulse_microphone.hpp"
#include "support.hpp"

namespace {

using namespace vantor::dictation;
using namespace std::chrono_literals;

// The expected rate, channel count and format are those of the private server's sine source, so
// another default source fails here.
TEST(PulseMicrophone, ReportsTheDefaultSourceAsItIs) {
  PulseMicrophone mic;
  auto config = mic.default_config();
  ASSERT_TRUE(config.ok()) << config.code();
  EXPECT_EQ(config->rate, 48'000u);
  EXPECT_EQ(config->channels, 1u);
  EXPECT_EQ(config->format, SampleFormat::F32);
}

TEST(PulseMicrophone, CapturesTheSineWithLevels) {
  auto events = std::make_shared<dictation_test::Events>();
  auto stop = std::make_shared<StopChannel>();
  auto ready = std::make_shared<ReadyChannel>();
  // `start` is moved into the capture thread, so the test keeps its own shared handles to the
  // events, the stop channel and the ready channel. It needs them to wait for levels and to end
  // the recording.
  MicThreadStart start{std::make_shared<PulseMicrophone>(), vantor::real_clock(), events->emitter(),
                       stop, ReadySender(ready)};
  std::promise<vantor::Result<CapturedAudio>> done;
  auto result = done.get_future();
  // The lambda borrows `start` and `done` by reference, so both have to stay in scope until the
  // thread is joined.
  std::thread mic([&] { done.set_value(open_dictation_stream(std::move(start))); });
  auto msg = ready->wait_until(*vantor::real_clock(), vantor::real_clock()->now() + 10s);
  ASSERT_EQ(msg.outcome, ReadyChannel::Outcome::Ready) << msg.error;
  // Six windows of 2400 samples are 14,400 samples, or 0.3 s at 48 kHz; the size check after the
  // stop rests on this wait.
  ASSERT_TRUE(dictation_test::wait_until([&] { return events->count(kLevelEvent) >= 6; }));
  stop->send();
  mic.join();
  auto audio = result.get();
  ASSERT_TRUE(audio.ok()) << audio.code();
  EXPECT_EQ(audio->rate, 48'000u);
  // The level count below uses integer division, because a last partial window gives no level:
  // 15,000 samples make 6 levels.
  ASSERT_GE(audio->samples.size(), 6u * 2400);
  // One level per 2400 samples.
  EXPECT_EQ(events->count(kLevelEvent), audio->samples.size() / 2400);
  // A 440 Hz sine crosses zero about 880 times a second.
  size_t crossings = 0;
  double sum_sq = 0;
  for (size_t i = 1; i < audio->samples.size(); ++i) {
    // Zero counts as not negative, so a sample landing exactly on zero is not counted twice: -1,
    // 0, 1 is one crossing.
    crossings += (audio->samples[i - 1] < 0) != (audio->samples[i] < 0);
    sum_sq += static_cast<double>(audio->samples[i]) * audio->samples[i];
  }
  const double seconds = static_cast<double>(audio->samples.size()) / 48'000.0;
  // The tolerance absorbs the cut ends of a short capture. Over 0.3 s about 264 crossings are
  // expected, and one more or less moves the rate by roughly 3.
  EXPECT_NEAR(crossings / seconds, 880.0, 40.0);
  // The crossing rate says nothing about loudness, so the RMS check rules out a nearly silent
  // capture.
  EXPECT_GT(std::sqrt(sum_sq / static_cast<double>(audio->samples.size())), 0.01);
  for (const auto& lv : events->payloads(kLevelEvent)) {
    EXPECT_GT(lv.get<double>(), 0.0);
    EXPECT_LE(lv.get<double>(), 1.0);
  }
}

// Sources whose own samples are 24- or 32-bit integers (many USB microphones): the server
// converts to float, so dictation takes them like any other.
TEST(PulseMicrophone, IntegerSourcesAreReadAsFloat) {
  // A distinct name per format keeps the sources apart, as nothing here unloads the module of an
  // earlier pass.
  for (const char* format : {"s24le", "s32le", "s16be"}) {
    const std::string name = std::string("mic_") + format;
    const std::string load = "pactl load-module module-null-source source_name=" + name +
                             " format=" + format + " rate=44100 channels=2 >/dev/null";
    ASSERT_EQ(std::system(load.c_str()), 0) << format;
    ASSERT_EQ(std::system(("pactl set-default-source " + name).c_str()), 0);
    // Created after the default source has changed, so the rate and channel count asked for below
    // are those of the new source.
    PulseMicrophone mic;
    auto config = mic.default_config();
    ASSERT_TRUE(config.ok()) << config.code();
    EXPECT_EQ(config->rate, 44'100u);
    EXPECT_EQ(config->channels, 2u);
    EXPECT_EQ(config->format, SampleFormat::F32) << format;

    auto events = std::make_shared<dictation_test::Events>();
    auto stop = std::make_shared<StopChannel>();
    auto ready = std::make_shared<ReadyChannel>();
    MicThreadStart start{std::make_shared<PulseMicrophone>(), vantor::real_clock(),
                         events->emitter(), stop, ReadySender(ready)};
    std::promise<vantor::Result<CapturedAudio>> done;
    auto result = done.get_future();
    std::thread thread([&] { done.set_value(open_dictation_stream(std::move(start))); });
    auto msg = ready->wait_until(*vantor::real_clock(), vantor::real_clock()->now() + 10s);
    // Not an ASSERT: returning here would destroy a thread that is still joinable, which
    // terminates the process. The stop and the join below run on the failed path too.
    EXPECT_EQ(msg.outcome, ReadyChannel::Outcome::Ready) << format << ": " << msg.error;
    if (msg.outcome == ReadyChannel::Outcome::Ready) {
      EXPECT_TRUE(dictation_test::wait_until([&] { return events->count(kLevelEvent) >= 2; }));
    }
    stop->send();
    thread.join();
    auto audio = result.get();
    ASSERT_TRUE(audio.ok()) << format << ": " << audio.code();
    EXPECT_EQ(audio->rate, 44'100u);
    // Two levels of 2,205 mono samples each at least; the null source is silent.
    EXPECT_GE(audio->samples.size(), 2u * 2205);
  }
}

// The variable stays set for the rest of the process, so a test that needs the server has to run
// before this one.
TEST(PulseMicrophone, NoServerIsNoMicrophone) {
  ::setenv("PULSE_SERVER", "unix:/nonexistent/native", 1);
  PulseMicrophone mic;
  auto config = mic.default_config();
  ASSERT_FALSE(config.ok());
  EXPECT_EQ(config.code(), "no microphone");
}

}  // namespace
