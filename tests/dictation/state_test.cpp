#include <gtest/gtest.h>

#include "core/clock.hpp"
#include "core/log.hpp"
#include "dictation/state.hpp"
#include "support.hpp"

namespace {

using namespace vantor::dictation;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// These tests compare the recognizer pointer with null, so an empty result is enough.
class NullRecognizer final : public Recognizer {
 public:
  vantor::Result<sayvel::onnx::TranscriptionResult> transcribe(std::span<const float>) override {
    return sayvel::onnx::TranscriptionResult{};
  }
};

class Lifecycle : public ::testing::Test {
 protected:
  DictationContext context() {
    DictationContext ctx;
    ctx.state = state_;
    ctx.clock = clock_;
    // The folder need not exist, because the loader below ignores the path it is given.
    ctx.local_data = []() -> vantor::Result<fs::path> { return fs::path("/nonexistent"); };
    // Captures copies of the shared pointers rather than `this`, so the callback does not depend
    // on the fixture's lifetime.
    ctx.load_recognizer = [loads = loads_, fail = fail_](
                              const fs::path&) -> vantor::Result<std::unique_ptr<Recognizer>> {
      ++*loads;
      if (*fail) return vantor::error("inference error: File at `/x/y.onnx` does not exist");
      return std::unique_ptr<Recognizer>(std::make_unique<NullRecognizer>());
    };
    // Sleeping moves the fake clock forward, so an idle wait takes no real time.
    ctx.idle_sleep = [clock = clock_](std::chrono::milliseconds d) { clock->advance(d); };
    return ctx;
  }
  // Runs a load decision and waits for the load it may have started.
  int decide() {
    // Returns how many loads this call started. The wait relies on `loading` being set before the
    // decision returns; otherwise it would pass at once and the count could be read too early.
    const int before = *loads_;
    load_dictation_model_if_wanted(context());
    dictation_test::wait_state(*state_, [](DictationState& s) { return !s.loading; });
    return *loads_ - before;
  }
  void set(const std::function<void(DictationState&)>& f) {
    std::lock_guard lock(state_->mu);
    f(*state_);
  }

  // Must stay above `state_`: members are initialized in declaration order, and the state reads
  // this clock.
  std::shared_ptr<vantor::FakeClock> clock_ = std::make_shared<vantor::FakeClock>();
  std::shared_ptr<DictationState> state_ = std::make_shared<DictationState>(clock_->now());
  std::shared_ptr<std::atomic<int>> loads_ = std::make_shared<std::atomic<int>>(0);
  std::shared_ptr<std::atomic<bool>> fail_ = std::make_shared<std::atomic<bool>>(false);
};

TEST_F(Lifecycle, LoadsOnlyReadyFilesInRecentUse) {
  for (auto st : {ModelFileState::Idle, ModelFileState::Downloading, ModelFileState::Failed}) {
    set([&](DictationState& s) { s.file_state = st; });
    EXPECT_EQ(decide(), 0);
  }
  set([&](DictationState& s) {
    s.file_state = ModelFileState::Ready;
    // The limit is exclusive: a last use 180 s ago is too old, 179 s still loads. The fake clock
    // stands still in between, so the edge is exact.
    s.last_use = clock_->now() - 180s;
  });
  EXPECT_EQ(decide(), 0);
  set([&](DictationState& s) { s.last_use = clock_->now() - 179s; });
  EXPECT_EQ(decide(), 1);
  std::lock_guard lock(state_->mu);
  EXPECT_NE(state_->recognizer, nullptr);
}

TEST_F(Lifecycle, NothingStartsWhileLoadedLoadingOrTranscribing) {
  set([&](DictationState& s) { s.file_state = ModelFileState::Ready; });
  set([&](DictationState& s) { s.transcribing = true; });
  EXPECT_EQ(decide(), 0);
  set([&](DictationState& s) { s.transcribing = false; });
  EXPECT_EQ(decide(), 1);
  EXPECT_EQ(decide(), 0);  // loaded
  set([&](DictationState& s) {
    // With the recognizer gone, the `loading` flag is what has to block the next load.
    s.recognizer.reset();
    s.loading = true;
  });
  // Not decide(), which would wait for `loading` to clear; nothing clears it here.
  load_dictation_model_if_wanted(context());
  EXPECT_EQ(*loads_, 1);
}

TEST_F(Lifecycle, AFailedLoadIsLoggedAndFlagged) {
  auto sink = std::make_shared<vantor::log::MemorySink>();
  vantor::log::install(sink);
  *fail_ = true;
  set([&](DictationState& s) { s.file_state = ModelFileState::Ready; });
  // The failed attempt counts as one, since the loader raises the counter before it checks the
  // switch.
  EXPECT_EQ(decide(), 1);
  vantor::log::uninstall();
  std::lock_guard lock(state_->mu);
  EXPECT_FALSE(state_->loading);
  EXPECT_TRUE(state_->load_failed);
  EXPECT_EQ(state_->recognizer, nullptr);
  EXPECT_EQ(sink->messages("vantor::capture::dictation"),
            std::vector<std::string>{
                "dictation model load failed: inference error: File at <path> does not exist"});
}

TEST_F(Lifecycle, IdleUnloadDecidesBySessionAndLastUse) {
  struct Case {
    const char* name;
    std::chrono::seconds last_use_from_wake;  // last_use relative to the moment it wakes
    bool keeps;
  };
  const Case cases[] = {
      {"180 s idle", -180s, false},
      {"179 s idle", -179s, true},
      {"used later than now", 5s, true},
  };
  for (const auto& c : cases) {
    set([&](DictationState& s) {
      s.recognizer = std::make_unique<NullRecognizer>();
      // Written relative to the wake-up: the idle sleep is expected to advance the clock by
      // kIdleUnloadDelay, so -180 s means exactly 180 s idle when the decision is made.
      s.last_use = clock_->now() + kIdleUnloadDelay + c.last_use_from_wake;
    });
    dictation_idle_unload(context());
    std::lock_guard lock(state_->mu);
    EXPECT_EQ(state_->recognizer != nullptr, c.keeps) << c.name;
  }
}

}  // namespace
