/*
 * Describes the model files and decides when the recognizer is loaded and dropped.
 * load_dictation_model_if_wanted claims a load by setting loading under the state's lock, then a
 * detached thread loads, stores the recognizer or load_failed, and wakes the waiters on changed.
 * The idle unload sleeps first and checks for use afterwards.
 */
#include "dictation/state.hpp"

#include "core/log.hpp"
#include "dictation/redact.hpp"

namespace vantor::dictation {

ModelSource ModelSource::production(const std::string& storage_host) {
  ModelSource s;
  s.base_url =
      "https://" + storage_host + "/storage/v1/object/public/models/parakeet-tdt-0.6b-v3-fp16/";
  s.files = {
      {"vocab.txt", 93'939},
      {"nemo128.onnx", 139'764},
      {"decoder_joint-model.fp16.onnx", 36'264'822},
      {"encoder-model.fp16.onnx", 21'297'901},
      {"encoder-model.fp16.onnx.data", 1'217'707'520},
  };
  return s;
}

uint64_t ModelSource::total_size() const {
  uint64_t total = 0;
  for (const auto& f : files) total += f.size;
  return total;
}

Result<std::filesystem::path> dictation_model_dir(const DictationContext& ctx) {
  auto base = ctx.local_data();
  if (!base) return base.error();
  return *base / "models" / "parakeet-tdt-0.6b-v3-fp16";
}

bool in_recent_use(const DictationState& s, Clock::Steady now) {
  if (s.session) return true;
  // A last use later than now counts as recent.
  if (s.last_use > now) return true;
  return now - s.last_use < kRecentUse;
}

void load_dictation_model_if_wanted(const DictationContext& ctx) {
  auto& s = *ctx.state;
  {
    std::lock_guard lock(s.mu);
    if (s.recognizer || s.loading || s.transcribing) return;
    if (!in_recent_use(s, ctx.clock->now()) || s.file_state != ModelFileState::Ready) return;
    // Set under the same lock as the checks, so two callers cannot both start a load.
    s.loading = true;
  }
  auto folder = dictation_model_dir(ctx);
  if (!folder) {
    std::lock_guard lock(s.mu);
    s.loading = false;
    return;
  }
  try {
    // The thread gets its own copy of the context, whose shared pointer keeps the state alive
    // after the caller returns.
    std::thread(dictation_model_load_thread, ctx, *folder).detach();
  } catch (const std::system_error&) {
    // No thread: the next load decision tries again.
    std::lock_guard lock(s.mu);
    s.loading = false;
    s.changed.notify_all();
  }
}

void dictation_model_load_thread(DictationContext ctx, std::filesystem::path folder) {
  // Loading runs without the lock, so other dictation operations are not held up by it.
  auto loaded = ctx.load_recognizer(folder);
  auto& s = *ctx.state;
  std::lock_guard lock(s.mu);
  s.loading = false;
  if (!loaded) {
    log::warn(log::kDictation, "dictation model load failed: " + redact_path(loaded.code()));
    s.load_failed = true;
  } else {
    s.recognizer.reset();
    s.recognizer = std::move(*loaded);
  }
  s.changed.notify_all();
}

void dictation_idle_unload(DictationContext ctx) {
  if (ctx.idle_sleep) {
    ctx.idle_sleep(kIdleUnloadDelay);
  } else {
    ctx.clock->sleep_for(kIdleUnloadDelay);
  }
  auto& s = *ctx.state;
  std::lock_guard lock(s.mu);
  const auto now = ctx.clock->now();
  // A use during the sleep keeps the recognizer: last used 100 s ago is under the 180 s limit.
  if (!s.session && s.last_use <= now && now - s.last_use >= kRecentUse) s.recognizer.reset();
}

}  // namespace vantor::dictation
