/*
 * Runs the dictation start, stop and prepare commands against a scripted microphone, a fake clock
 * and small model files, then checks the text, error codes, log lines and events that come out. A
 * typical test queues a MicScript on mic_, builds a context over the fixture's shared state, calls
 * dictation_start and then dictation_stop, which needs both the captured audio and a recognizer.
 * Capture, loading and idle unloading run beside the test, so state_ is read and changed under its
 * mutex. Commands that wait on the fake clock run on a second thread while the test moves that
 * clock.
 */
#include <gtest/gtest.h>

#include <future>

#include "../speech/model_fixture.hpp"
#include "core/clock.hpp"
#include "core/log.hpp"
#include "dictation/commands.hpp"
#include "dictation/level_meter.hpp"
#include "dictation/model_files.hpp"
#include "dictation/scripted_microphone.hpp"
#include "support.hpp"

namespace {

using namespace dictation_test;
using namespace vantor::dictation;
using namespace std::chrono_literals;
namespace fs = std::filesystem;
using speech_test::audio_for_frames;

// 16 kHz test audio repeated three times: 48 kHz audio that averages back exactly.
std::vector<float> at_48k(const std::vector<float>& audio16k) {
  std::vector<float> out;
  out.reserve(audio16k.size() * 3);
  // Three equal samples average to themselves: {0.1, 0.2} becomes {0.1, 0.1, 0.1, 0.2, 0.2, 0.2}
  // and comes back as {0.1, 0.2}.
  for (float x : audio16k) out.insert(out.end(), 3, x);
  return out;
}

// Frames of codes followed by enough silence to pass the 0.3 s floor.
MicScript speaking(std::vector<float> codes) {
  // The codes were taken by value, so shared inputs such as kHelloWorld stay unchanged here.
  codes.insert(codes.end(), 4, 0.0f);
  MicScript s;
  s.config = MicConfig{48'000, 1, SampleFormat::F32, ""};
  s.f32_buffers = {at_48k(audio_for_frames(codes))};
  return s;
}

// One code per frame, with 0 as silence. The four frames that speaking() appends make it twelve,
// and the tests expect "hello world" from them.
const std::vector<float> kHelloWorld = {0, 0, 0, 0, speech_test::kHello, 0, speech_test::kWorld, 0};

// Throws instead of returning a failed Result, so that a stop has to turn an exception into an
// error code.
class ThrowingRecognizer final : public Recognizer {
 public:
  vantor::Result<sayvel::onnx::TranscriptionResult> transcribe(std::span<const float>) override {
    throw std::runtime_error("fault inside the recognizer");
  }
};

// Idle-unload threads wait here for the test's word, then pass their sleep on the fake clock.
struct IdleGate {
  std::mutex mu;
  std::condition_variable cv;
  // Number of sleeps that may still finish. Each one takes a single permit, and mu guards the
  // count.
  int go = 0;
  // Raised after the sleep has moved the clock, so whoever sees it grow also sees the new time. It
  // is atomic because the tests read it without mu.
  std::atomic<int> done{0};
  std::shared_ptr<vantor::FakeClock> clock;
};

// Every context() call works on the same state_, so one test can start with one context and go on
// with another that has a different loader or microphone.
class Commands : public ::testing::Test {
 protected:
  void SetUp() override {
    sink_ = std::make_shared<vantor::log::MemorySink>();
    vantor::log::install(sink_);
    // The commands look for the model in this folder below the local data path. With another name
    // the files would count as missing and a start would try to download them.
    const fs::path dir = local_.path() / "models" / "parakeet-tdt-0.6b-v3-fp16";
    fs::create_directories(dir);
    for (const auto& e : fs::directory_iterator(speech_test::model_dir("good"))) {
      fs::copy_file(e.path(), dir / e.path().filename());
      // The expected sizes are read from the copied files themselves, so the folder counts as
      // complete.
      models_.files.push_back({e.path().filename().string(), fs::file_size(e.path())});
    }
    models_.base_url = "http://127.0.0.1:9/";  // nothing listens: no download in these tests
  }
  void TearDown() override {
    mic_->release();
    {
      std::lock_guard lock(state_->mu);
      if (state_->session) {  // left by a failed test
        // The capture is told to stop before its thread is let go. Destroying a std::thread that
        // is still joinable would end the whole process, hence the detach.
        state_->session->stop_tx.send();
        state_->session->mic_thread.detach();
      }
    }
    {
      // Idle unloads released below then find nothing to drop while the process ends.
      std::lock_guard lock(state_->mu);
      state_->recognizer.reset();
    }
    {
      std::lock_guard lock(idle_->mu);
      idle_->go = 1'000'000;  // let waiting idle unloads finish on their own
    }
    // Raising go does not wake anyone by itself; sleepers check it again only when notified.
    idle_->cv.notify_all();
    vantor::log::uninstall();
  }

  // The callbacks written here hold copies and shared pointers, not the fixture, so a background
  // thread that still has one after the test does not reach into a destroyed object. The models
  // are copied too: a test may change them in its context without affecting later contexts.
  DictationContext context() {
    DictationContext ctx;
    ctx.state = state_;
    ctx.clock = clock_;
    ctx.emit = events_->emitter();
    const fs::path local = local_.path();
    ctx.local_data = [local]() -> vantor::Result<fs::path> { return local; };
    ctx.models = models_;
    ctx.microphone = mic_;
    // Counting the loads lets a test tell a reused recognizer from one that was loaded again.
    ctx.load_recognizer = [loads = loads_](const fs::path& folder) {
      ++*loads;
      return load_parakeet_recognizer(folder);
    };
    // Stands in for the idle wait: blocks until a permit is there, takes it, then moves the fake
    // clock by the requested time. The gate's mutex is released before the clock moves, and done
    // rises last.
    ctx.idle_sleep = [gate = idle_](std::chrono::milliseconds d) {
      std::unique_lock lock(gate->mu);
      gate->cv.wait(lock, [&] { return gate->go > 0; });
      --gate->go;
      lock.unlock();
      gate->clock->advance(d);
      ++gate->done;
    };
    return ctx;
  }
  // Lets one idle sleep finish and waits until it has. The old value of done is read before the
  // permit is given, because the sleeper may finish at once and its increment would then be
  // missed. A failed ASSERT leaves only this helper, not the calling test.
  void let_idle_unload_run() {
    const int before = idle_->done;
    {
      std::lock_guard lock(idle_->mu);
      ++idle_->go;
    }
    idle_->cv.notify_all();
    ASSERT_TRUE(wait_until([&] { return idle_->done > before; }));
  }
  // Runs a command on a thread of its own while the test moves the fake clock.
  template <class F>
  auto run_async(F f) {
    // The async policy forces a real thread; a deferred call would not run until get(). The
    // future's destructor waits for that thread, so a lambda may refer to a context declared
    // before the future.
    return std::async(std::launch::async, f);
  }
  template <class T>
  bool finished(std::future<T>& f, std::chrono::milliseconds limit = 20s) {
    // Polls without calling get(), so the caller can still fetch the result. The limit is real
    // time, not fake time.
    return wait_until([&] { return f.wait_for(0ms) == std::future_status::ready; }, limit);
  }
  template <class T>
  void advance_until_done(std::future<T>& f, std::chrono::milliseconds step, int max_steps) {
    // The real wait of up to 5 ms before each step lets the command react to the last one. It
    // gives up silently after max_steps, so callers check finished() afterwards.
    for (int i = 0; i < max_steps && f.wait_for(5ms) != std::future_status::ready; ++i) {
      clock_->advance(step);
    }
  }
  // Moves the clock by a second and waits until a stop's wait loop has marked that moment as use.
  bool stop_is_waiting() {
    // The extra second makes this moment differ from any earlier use. An empty session together
    // with last_use equal to now shows that the stop has taken the session and reached its wait
    // loop.
    clock_->advance(1s);
    const auto now = clock_->now();
    return wait_until([&] {
      std::lock_guard lock(state_->mu);
      return !state_->session && state_->last_use == now;
    });
  }
  bool recognizer_loaded() {
    std::lock_guard lock(state_->mu);
    return state_->recognizer != nullptr;
  }
  // A failed stop is recorded as a test failure and gives an empty string, so the caller can go on
  // comparing.
  std::string stop_text(const DictationContext& ctx) {
    auto r = dictation_stop(ctx);
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.code());
    return r.ok() ? r->get<std::string>() : "";
  }

  std::shared_ptr<vantor::log::MemorySink> sink_;
  TempDir local_;
  ModelSource models_;
  std::shared_ptr<Events> events_ = std::make_shared<Events>();
  // state_ and idle_ read the clock in their initializers, so it has to stay declared above both.
  std::shared_ptr<vantor::FakeClock> clock_ = std::make_shared<vantor::FakeClock>();
  std::shared_ptr<DictationState> state_ = std::make_shared<DictationState>(clock_->now());
  std::shared_ptr<ScriptedMicrophone> mic_ = std::make_shared<ScriptedMicrophone>();
  // Counts only loads made through the loader that context() installs; tests that replace the
  // loader leave it alone.
  std::shared_ptr<std::atomic<int>> loads_ = std::make_shared<std::atomic<int>>(0);
  std::shared_ptr<IdleGate> idle_ = [this] {
    auto g = std::make_shared<IdleGate>();
    g->clock = clock_;
    return g;
  }();
};

TEST_F(Commands, StartThenStopGivesTheSpokenText) {
  mic_->push(speaking(kHelloWorld));
  auto ctx = context();
  auto started = dictation_start(ctx);
  ASSERT_TRUE(started.ok()) << started.code();
  EXPECT_TRUE(started->is_null());
  EXPECT_EQ(stop_text(ctx), "hello world");
  EXPECT_TRUE(recognizer_loaded());  // put back after the transcription
  // The model files were found complete when the session started.
  auto progress = events_->payloads(kProgressEvent);
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.front(), (nlohmann::ordered_json{{"pct", 100}, {"ready", true}, {"failed", false}}));
  // A second dictation reuses the loaded recognizer.
  mic_->push(speaking({0, 0, 0, 0, speech_test::kThe, speech_test::kS}));
  ASSERT_TRUE(dictation_start(ctx).ok());
  EXPECT_EQ(stop_text(ctx), "thes");
  // One load serves both dictations, because the second stop takes the recognizer that the first
  // one put back.
  EXPECT_EQ(*loads_, 1);
}

// Checks the error both before any session and after a stop: the first stop removes the session
// from the state, so a second one finds nothing.
TEST_F(Commands, StopWithoutASessionIsNotRecording) {
  auto ctx = context();
  auto r = dictation_stop(ctx);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.code(), "not recording");
  mic_->push(speaking(kHelloWorld));
  ASSERT_TRUE(dictation_start(ctx).ok());
  EXPECT_TRUE(dictation_stop(ctx).ok());
  auto again = dictation_stop(ctx);
  ASSERT_FALSE(again.ok());
  EXPECT_EQ(again.code(), "not recording");
}

TEST_F(Commands, TooLittleAudioIsEmptyTextWithoutTouchingTheModel) {
  MicScript s;
  s.config = MicConfig{48'000, 1, SampleFormat::F32, ""};
  // The 14,399 samples hold 4799 whole groups of three, one short of the 4800 that make 0.3 s at
  // 16 kHz.
  s.f32_buffers = {std::vector<float>(14'399, 0.1f)};  // 4799 samples at 16 kHz
  mic_->push(s);
  auto ctx = context();
  ctx.load_recognizer = [](const fs::path&) -> vantor::Result<std::unique_ptr<Recognizer>> {
    return vantor::error("must not load");
  };
  {
    std::lock_guard lock(state_->mu);
    state_->file_state = ModelFileState::Downloading;  // no load may start from the start
  }
  ASSERT_TRUE(dictation_start(ctx).ok());
  // Without this step a wrongly refreshed last_use would equal the old value and the check below
  // could not notice it.
  clock_->advance(10s);
  vantor::Clock::Steady before;
  {
    std::lock_guard lock(state_->mu);
    before = state_->last_use;
  }
  EXPECT_EQ(stop_text(ctx), "");
  // Taken only after the stop has returned, since the stop needs the same mutex.
  std::lock_guard lock(state_->mu);
  EXPECT_EQ(state_->last_use, before);
  EXPECT_FALSE(state_->transcribing);
  EXPECT_EQ(idle_->done, 0);
}

TEST_F(Commands, ExactlyTheMinimumAudioIsTranscribed) {
  // 14,400 samples at 48 kHz are 4800 at 16 kHz, each the mean of three.
  auto audio = audio_for_frames({0, 0, 0, 0, speech_test::kA, 0, 0});
  // Guards the resize below, which would pad a shorter vector with zeros instead of cutting it.
  ASSERT_GE(audio.size(), 4800u);
  audio.resize(4800);
  MicScript s;
  s.f32_buffers = {at_48k(audio)};
  ASSERT_EQ(s.f32_buffers[0].size(), 14'400u);
  mic_->push(s);
  auto ctx = context();
  ASSERT_TRUE(dictation_start(ctx).ok());
  EXPECT_EQ(stop_text(ctx), "a");
}

// Each start plays the next queued script. The result holds just the second session's word, and
// the extra stop shows that the first session was replaced rather than kept behind it.
TEST_F(Commands, ASecondStartSupersedesTheFirstSession) {
  mic_->push(speaking({0, 0, 0, 0, speech_test::kHello}));
  mic_->push(speaking({0, 0, 0, 0, speech_test::kWorld}));
  auto ctx = context();
  ASSERT_TRUE(dictation_start(ctx).ok());
  ASSERT_TRUE(dictation_start(ctx).ok());
  EXPECT_EQ(stop_text(ctx), "world");
  EXPECT_EQ(dictation_stop(ctx).code(), "not recording");
}

TEST_F(Commands, AMicrophoneThatNeverStartsTimesOut) {
  MicScript s;
  s.hang_open = true;
  mic_->push(s);
  auto ctx = context();
  auto f = run_async([&] { return dictation_start(ctx); });
  // The start waits on the fake clock, so this thread drives it, by up to 2000 steps of one
  // second.
  advance_until_done(f, 1s, 2000);
  ASSERT_TRUE(finished(f));
  auto r = f.get();
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.code(), "mic: timeout");
  {
    std::lock_guard lock(state_->mu);
    EXPECT_FALSE(state_->session.has_value());
  }
  const auto warns = sink_->messages("vantor::capture::dictation");
  EXPECT_NE(std::find(warns.begin(), warns.end(), "dictation_start failed: mic: timeout"),
            warns.end());
}

TEST_F(Commands, MicrophoneErrorsFailTheStart) {
  // Pairs a microphone script with the exact error text that the start must return.
  struct Case {
    MicScript script;
    std::string text;
  };
  std::vector<Case> cases(5);
  cases[0].script.config = vantor::error("no microphone");
  cases[0].text = "mic: no microphone";
  cases[1].script.config = MicConfig{48'000, 2, SampleFormat::Other, "I32"};
  cases[1].text = "mic: unsupported sample format I32";
  cases[2].script.config = MicConfig{0, 1, SampleFormat::F32, ""};
  cases[2].text = "mic: unsupported sample rate 0";
  cases[3].script.config = MicConfig{48'000, 0, SampleFormat::F32, ""};
  cases[3].text = "mic: unsupported channel count 0";
  cases[4].script.open_error = "device busy";
  cases[4].text = "mic: device busy";
  for (const auto& c : cases) {
    // A new microphone for each case keeps an unplayed script from reaching the next one. The
    // state is shared, so a session left behind by any case would show.
    auto mic = std::make_shared<ScriptedMicrophone>();
    mic->push(c.script);
    auto ctx = context();
    ctx.microphone = mic;
    auto r = dictation_start(ctx);
    ASSERT_FALSE(r.ok()) << c.text;
    EXPECT_EQ(r.code(), c.text);
    // Released at the end of each pass, before the next start needs the mutex.
    std::lock_guard lock(state_->mu);
    EXPECT_FALSE(state_->session.has_value()) << c.text;
  }
  EXPECT_EQ(events_->count(kLevelEvent), 0u);
}

TEST_F(Commands, CaptureEndsByItselfAfter120Seconds) {
  mic_->push(speaking(kHelloWorld));
  auto ctx = context();
  ASSERT_TRUE(dictation_start(ctx).ok());
  // The session stays in the state when its capture ends by itself, because the stop still has to
  // collect the result. Reading it here is valid only while no stop has run.
  auto captured = [&] {
    std::lock_guard lock(state_->mu);
    return state_->session->mic_result.wait_for(0ms) == std::future_status::ready;
  };
  int seconds = 0;
  // Each pass moves one fake second and gives the capture thread up to 50 ms of real time to
  // notice. The cap of 130 ends the loop if the capture never does.
  while (seconds < 130 && !captured()) {
    clock_->advance(1s);
    ++seconds;
    wait_until(captured, 50ms);
  }
  EXPECT_GE(seconds, 120);
  // Two seconds of slack, as the clock may move on before the capture thread sees that the limit
  // has passed.
  EXPECT_LE(seconds, 122);
  EXPECT_EQ(stop_text(ctx), "hello world");
}

// The later starts push no new script and still expect the same text, so they rely on the
// microphone playing its last script again.
TEST_F(Commands, IdleUnloadDropsTheRecognizerOnlyWhenNothingUsedIt) {
  mic_->push(speaking(kHelloWorld));
  auto ctx = context();
  ASSERT_TRUE(dictation_start(ctx).ok());
  EXPECT_EQ(stop_text(ctx), "hello world");
  ASSERT_TRUE(recognizer_loaded());
  // A session that runs when the idle unload wakes keeps the recognizer.
  ASSERT_TRUE(dictation_start(ctx).ok());
  let_idle_unload_run();
  EXPECT_TRUE(recognizer_loaded());
  EXPECT_EQ(stop_text(ctx), "hello world");
  // Nothing in use for 181 s: gone; the next dictation loads it again.
  let_idle_unload_run();
  EXPECT_FALSE(recognizer_loaded());
  ASSERT_TRUE(dictation_start(ctx).ok());
  EXPECT_EQ(stop_text(ctx), "hello world");
  // The first and third dictations each load the model; the second one reused the recognizer that
  // the running session had protected.
  EXPECT_EQ(*loads_, 2);
}

// The 200 s wait is longer than the 181 s after which an unused recognizer is dropped, so the
// waiting stop has to keep refreshing last_use for the model to still be wanted.
TEST_F(Commands, AWaitingStopCountsAsUseSoALongDownloadStillLoads) {
  {
    std::lock_guard lock(state_->mu);
    state_->file_state = ModelFileState::Downloading;
  }
  mic_->push(speaking(kHelloWorld));
  auto ctx = context();
  ASSERT_TRUE(dictation_start(ctx).ok());
  auto f = run_async([&] { return dictation_stop(ctx); });
  ASSERT_TRUE(stop_is_waiting());
  // The download takes 200 s (the fake clock moves while the stop waits).
  for (int i = 0; i < 40; ++i) {
    clock_->advance(5s);
    // Real time for the waiting stop to mark its use before the clock moves again.
    std::this_thread::sleep_for(2ms);
  }
  ASSERT_EQ(f.wait_for(0ms), std::future_status::timeout);
  {
    std::lock_guard lock(state_->mu);  // as the download thread ends
    state_->file_state = ModelFileState::Ready;
    state_->pct = 100;
    state_->changed.notify_all();
  }
  // Called after the block above has released the mutex. The load it starts gives the waiting stop
  // its recognizer.
  load_dictation_model_if_wanted(ctx);
  ASSERT_TRUE(finished(f));
  auto r = f.get();
  ASSERT_TRUE(r.ok()) << r.code();
  EXPECT_EQ(r->get<std::string>(), "hello world");
}

TEST_F(Commands, AModelThatNeverArrivesTimesOutAfter900Seconds) {
  {
    std::lock_guard lock(state_->mu);
    state_->file_state = ModelFileState::Downloading;
  }
  mic_->push(speaking(kHelloWorld));
  auto ctx = context();
  ASSERT_TRUE(dictation_start(ctx).ok());
  auto f = run_async([&] { return dictation_stop(ctx); });
  ASSERT_TRUE(stop_is_waiting());
  // The wait began at most a second before stop_is_waiting returned.
  clock_->advance(899s);
  // The wait is now 899 to 900 s old and must still be going. The 600 ms are real time in which a
  // stop that ended too early would show.
  EXPECT_EQ(f.wait_for(600ms), std::future_status::timeout);
  // Two more seconds bring the wait to between 901 and 902 s, past the limit wherever in that
  // first second it began.
  clock_->advance(2s);
  ASSERT_TRUE(finished(f));
  auto r = f.get();
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.code(), "model wait timed out");
}

TEST_F(Commands, StopFailsOnAFailedDownloadOrLoad) {
  auto ctx = context();
  // One file more than the folder holds: the start's preparation downloads, and nothing
  // answers at the model address.
  ctx.models.files.push_back({"missing-file", 1});
  mic_->push(speaking(kHelloWorld));
  ASSERT_TRUE(dictation_start(ctx).ok());
  // Waiting for the failure first means that the stop meets a download that has already ended.
  ASSERT_TRUE(wait_state(*state_,
                         [](DictationState& s) { return s.file_state == ModelFileState::Failed; }));
  auto r = dictation_stop(ctx);
  EXPECT_EQ(r.code(), "model download failed");

  // A fresh context has the complete file list again, since the extra entry went into the other
  // context's copy.
  auto failing = context();
  failing.load_recognizer =
      [](const fs::path& folder) -> vantor::Result<std::unique_ptr<Recognizer>> {
    return vantor::error("inference error: File at `" + (folder / "x.onnx").string() +
                         "` does not exist");
  };
  {
    std::lock_guard lock(state_->mu);
    // Clears the failed download, so the next start looks at the files again and gets as far as
    // the loader.
    state_->file_state = ModelFileState::Idle;
  }
  ASSERT_TRUE(dictation_start(failing).ok());
  auto r2 = dictation_stop(failing);
  EXPECT_EQ(r2.code(), "model load failed");
  const auto msgs = sink_->messages("vantor::capture::dictation");
  // The log keeps the loader's message but shows <path> in place of the quoted file path, while
  // the caller gets just the short code.
  EXPECT_NE(
      std::find(msgs.begin(), msgs.end(),
                "dictation model load failed: inference error: File at <path> does not exist"),
      msgs.end());
  EXPECT_NE(std::find(msgs.begin(), msgs.end(), "dictation_stop failed: model load failed"),
            msgs.end());
}

TEST_F(Commands, ARecognizerFaultIsReportedAndDropsTheRecognizer) {
  auto ctx = context();
  ctx.load_recognizer = [](const fs::path&) -> vantor::Result<std::unique_ptr<Recognizer>> {
    return std::unique_ptr<Recognizer>(std::make_unique<ThrowingRecognizer>());
  };
  mic_->push(speaking(kHelloWorld));
  ASSERT_TRUE(dictation_start(ctx).ok());
  auto r = dictation_stop(ctx);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.code(), "transcription panicked");
  // A successful stop puts the recognizer back. After an exception it is dropped instead, and
  // transcribing must still be cleared.
  std::lock_guard lock(state_->mu);
  EXPECT_EQ(state_->recognizer, nullptr);
  EXPECT_FALSE(state_->transcribing);
}

TEST_F(Commands, LevelsFlowWhileASessionCaptures) {
  MicScript s;
  s.config = MicConfig{48'000, 2, SampleFormat::F32, ""};
  // 96,000 values in two channels are 48,000 frames, which is one second at 48 kHz.
  s.f32_buffers = {std::vector<float>(96'000, 0.01f)};  // 1 s of stereo at -40 dBFS
  mic_->push(s);
  auto ctx = context();
  ASSERT_TRUE(dictation_start(ctx).ok());
  auto levels = events_->payloads(kLevelEvent);
  // Twenty levels for one second means one for each 50 ms. They are read without waiting, so the
  // test counts on the scripted buffers having been metered when the start returns.
  ASSERT_EQ(levels.size(), 20u);
  EXPECT_NEAR(levels[0].get<double>(), 20.0 / 48.0, 1e-5);
  (void)dictation_stop(ctx);
}

TEST_F(Commands, AStreamErrorIsLoggedAndKeepsTheSamples) {
  MicScript s = speaking(kHelloWorld);
  s.stream_error = "device unplugged";
  mic_->push(s);
  auto ctx = context();
  ASSERT_TRUE(dictation_start(ctx).ok());
  EXPECT_EQ(stop_text(ctx), "hello world");
  const auto msgs = sink_->messages("vantor_lib::dictation");
  // Comparing the whole list also proves that the error is logged once and that nothing else is
  // written under this target.
  EXPECT_EQ(msgs, std::vector<std::string>{"[dictation] mic stream error: device unplugged"});
}

TEST_F(Commands, PrepareAnswersNullOrTheLookupError) {
  auto ctx = context();
  auto r = dictation_prepare(ctx);
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r->is_null());
  // Only the folder lookup changes; its error text must come back as it is, without a prefix.
  ctx.local_data = []() -> vantor::Result<fs::path> { return vantor::error("unknown path"); };
  EXPECT_EQ(dictation_prepare(ctx).code(), "unknown path");
}

}  // namespace
