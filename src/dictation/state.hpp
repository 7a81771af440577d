// The one dictation record shared by every dictation operation (session, recognizer, model file
// state, last use) with its lock and the condition variable `changed`, plus the lifecycle of the
// recognizer: when a load starts, the load thread, and the idle unload.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/clock.hpp"
#include "core/result.hpp"
#include "dictation/channels.hpp"
#include "dictation/mic_thread.hpp"
#include "dictation/microphone.hpp"
#include "dictation/recognizer.hpp"

namespace vantor::dictation {

enum class ModelFileState : uint8_t { Idle = 0, Downloading = 1, Ready = 2, Failed = 3 };

inline constexpr auto kRecentUse = std::chrono::seconds(180);
inline constexpr auto kIdleUnloadDelay = std::chrono::seconds(181);
inline constexpr auto kWaitSlice = std::chrono::milliseconds(500);

struct DictationSession {
  DictationSession(StopSender stop, std::thread thread, std::future<Result<CapturedAudio>> result,
                   uint64_t session_id)
      : stop_tx(std::move(stop)),
        mic_thread(std::move(thread)),
        mic_result(std::move(result)),
        id(session_id) {}
  DictationSession(DictationSession&&) = default;
  DictationSession& operator=(DictationSession&& o) noexcept {
    if (this != &o) {
      if (mic_thread.joinable()) mic_thread.detach();
      stop_tx = std::move(o.stop_tx);
      mic_thread = std::move(o.mic_thread);
      mic_result = std::move(o.mic_result);
      id = o.id;
    }
    return *this;
  }
  // A session dropped without a stop (the program ends) lets its thread finish on its own; the
  // stop sender's end closes the channel, which ends the capture.
  ~DictationSession() {
    if (mic_thread.joinable()) mic_thread.detach();
  }

  StopSender stop_tx;
  std::thread mic_thread;
  std::future<Result<CapturedAudio>> mic_result;
  uint64_t id = 0;
};

// Registered once at start-up; every field is read and written under `mu`.
struct DictationState {
  explicit DictationState(Clock::Steady now) : last_use(now) {}

  std::mutex mu;
  std::condition_variable changed;

  std::optional<DictationSession> session;
  std::unique_ptr<Recognizer> recognizer;
  Clock::Steady last_use;
  uint64_t session_counter = 0;
  bool loading = false;
  bool load_failed = false;
  bool transcribing = false;
  ModelFileState file_state = ModelFileState::Idle;
  uint8_t pct = 0;
};

struct ModelFile {
  std::string name;
  uint64_t size = 0;
};

// Where the model files come from and how they are cut into parts.
struct ModelSource {
  std::string base_url;  // ends with "/"
  uint64_t part_size = 600'000'000;
  std::vector<ModelFile> files;
  std::chrono::seconds connect_timeout{20};
  std::chrono::seconds read_timeout{1800};

  // The five files of the fp16 model in the public models folder of the cloud storage host.
  static ModelSource production(const std::string& storage_host);
  uint64_t total_size() const;
};

// Everything the dictation operations need from the program.
struct DictationContext {
  std::shared_ptr<DictationState> state;
  std::shared_ptr<const Clock> clock;
  EventEmitter emit;
  // The app's local data folder (an error text when it cannot be determined).
  std::function<Result<std::filesystem::path>()> local_data;
  ModelSource models;
  std::shared_ptr<Microphone> microphone;
  RecognizerLoader load_recognizer = load_parakeet_recognizer;
  // Sleep of the idle-unload threads; the clock's when unset.
  std::function<void(std::chrono::milliseconds)> idle_sleep;
};

// <local data>/models/parakeet-tdt-0.6b-v3-fp16; nothing is created.
Result<std::filesystem::path> dictation_model_dir(const DictationContext& ctx);

// Starts the model-load thread when the files are Ready, nothing is loaded or loading, no
// transcription holds the recognizer, and dictation is in recent use.
void load_dictation_model_if_wanted(const DictationContext& ctx);

void dictation_model_load_thread(DictationContext ctx, std::filesystem::path folder);

// Sleeps 181 s, then drops the recognizer when no session runs and nothing used it for 180 s.
void dictation_idle_unload(DictationContext ctx);

// Whether dictation counts as in use now (lock held by the caller).
bool in_recent_use(const DictationState& s, Clock::Steady now);

}  // namespace vantor::dictation
