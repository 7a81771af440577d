/*
 * Serves queued scripts in place of an audio device. default_config peeks at the script the next
 * open will take, and open consumes it. Unless the script hangs or fails, open plays its buffers
 * through the callbacks on a helper thread and joins it before returning an empty stream.
 */
#include "dictation/scripted_microphone.hpp"

#include <algorithm>
#include <thread>

namespace vantor::dictation {
namespace {
class ScriptedStream final : public MicStream {};
}  // namespace

void ScriptedMicrophone::push(MicScript script) {
  std::lock_guard lock(mu_);
  scripts_.push_back(std::move(script));
}

void ScriptedMicrophone::release() {
  std::lock_guard lock(mu_);
  released_ = true;
  cv_.notify_all();
}

int ScriptedMicrophone::opened() const {
  std::lock_guard lock(mu_);
  return opened_;
}

// The caller holds mu_. The counter runs on past the end, and the min pins the index to the last
// script.
MicScript ScriptedMicrophone::next_locked() {
  if (scripts_.empty()) return MicScript{error("no microphone"), {}, {}, {}, {}, false};
  return scripts_[std::min(next_++, scripts_.size() - 1)];
}

Result<MicConfig> ScriptedMicrophone::default_config() {
  std::lock_guard lock(mu_);
  if (scripts_.empty()) return error("no microphone");
  return scripts_[std::min(next_, scripts_.size() - 1)].config;
}

Result<std::unique_ptr<MicStream>> ScriptedMicrophone::open(const MicConfig&,
                                                            MicCallbacks callbacks) {
  MicScript script;
  {
    std::unique_lock lock(mu_);
    script = next_locked();
    if (script.hang_open) {
      // The wait gives up mu_, so push and release still work meanwhile. released_ stays set, so
      // later hung opens return at once.
      cv_.wait(lock, [&] { return released_; });
      return error("scripted microphone released");
    }
    if (script.open_error) return error(*script.open_error);
    ++opened_;
  }
  // Started after mu_ is released, so a callback may call this microphone again.
  std::thread device([&] {
    for (const auto& b : script.f32_buffers) {
      if (callbacks.on_f32) callbacks.on_f32(b.data(), b.size());
    }
    for (const auto& b : script.i16_buffers) {
      if (callbacks.on_i16) callbacks.on_i16(b.data(), b.size());
    }
    if (script.stream_error && callbacks.on_error) callbacks.on_error(*script.stream_error);
  });
  device.join();
  return std::unique_ptr<MicStream>(std::make_unique<ScriptedStream>());
}

}  // namespace vantor::dictation
