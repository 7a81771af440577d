/*
 * Takes one dictation from start to recognized text. A start ends any session still running,
 * spawns the microphone thread and waits for its ready message before it sees to the model. A stop
 * takes the session out of the shared state, joins its thread, resamples the audio, then borrows
 * the recognizer for the transcription and puts it back. The shared state sits behind one mutex,
 * which is released for the ready wait, the join and the transcription.
 */
#include "dictation/commands.hpp"

#include "core/log.hpp"
#include "dictation/model_files.hpp"
#include "dictation/redact.hpp"
#include "dictation/resample.hpp"
#include "speech/text/unicode.hpp"

namespace vantor::dictation {
namespace {

// Ends a session that nobody will stop: its capture ends, its audio is never used.
void supersede(DictationSession session) {
  // Callers hold the state lock, so the thread is detached instead of joined, which could block.
  // It must not stay joinable either: destroying a joinable std::thread terminates the program.
  session.stop_tx.send();
  if (session.mic_thread.joinable()) session.mic_thread.detach();
}

// Text that is not valid UTF-8 comes back unchanged.
std::string trim_white_space(const std::string& text) {
  std::vector<char32_t> cps;
  if (!sayvel::text::decode_utf8(text, cps)) return text;
  size_t b = 0, e = cps.size();
  while (b < e && sayvel::text::is_white_space(cps[b])) ++b;
  while (e > b && sayvel::text::is_white_space(cps[e - 1])) --e;
  std::string out;
  for (size_t i = b; i < e; ++i) sayvel::text::append_utf8(out, cps[i]);
  return out;
}

void start_idle_unload(const DictationContext& ctx) {
  try {
    std::thread(dictation_idle_unload, ctx).detach();
  } catch (const std::system_error&) {
    // The recognizer stays loaded until a later transcription's idle unload finds it idle.
  }
}

}  // namespace

Status start_dictation_session(const DictationContext& ctx) {
  auto& s = *ctx.state;
  auto stop = std::make_shared<StopChannel>();
  auto ready = std::make_shared<ReadyChannel>();
  uint64_t id = 0;
  {
    std::lock_guard lock(s.mu);
    if (s.session) {
      DictationSession old = std::move(*s.session);
      s.session.reset();
      supersede(std::move(old));
    }
    auto promise = std::make_shared<std::promise<Result<CapturedAudio>>>();
    auto result = promise->get_future();
    std::thread thread;
    try {
      thread = std::thread([promise, start = MicThreadStart{ctx.microphone, ctx.clock, ctx.emit,
                                                            stop, ReadySender(ready)}]() mutable {
        // An exception leaving a thread's function would terminate the program; stored in the
        // promise, it is rethrown by get() in the stop.
        try {
          promise->set_value(open_dictation_stream(std::move(start)));
        } catch (...) {
          promise->set_exception(std::current_exception());
        }
      });
    } catch (const std::system_error& e) {
      // The earlier session has already been ended by now, so a failure here leaves no session at
      // all.
      return error(std::string("mic: ") + e.what());
    }
    id = ++s.session_counter;
    s.session = DictationSession{StopSender(stop), std::move(thread), std::move(result), id};
    s.last_use = ctx.clock->now();
  }

  // Waited for without the lock, so a stop or another start can take the session meanwhile.
  const auto msg = ready->wait_until(*ctx.clock, ctx.clock->now() + kReadyWait);
  if (msg.outcome == ReadyChannel::Outcome::Ready) {
    (void)prepare_dictation_model(ctx);  // a problem here meets the stop in its wait
    load_dictation_model_if_wanted(ctx);
    return ok_status();
  }
  {
    std::lock_guard lock(s.mu);
    // The id tells whether the stored session is still this call's own; one put there by a newer
    // start must be left running.
    if (s.session && s.session->id == id) {
      DictationSession own = std::move(*s.session);
      s.session.reset();
      supersede(std::move(own));
    }
  }
  return error(msg.outcome == ReadyChannel::Outcome::Error ? "mic: " + msg.error : "mic: timeout");
}

Result<std::string> stop_dictation_session(const DictationContext& ctx) {
  auto& s = *ctx.state;
  std::optional<DictationSession> session;
  {
    std::lock_guard lock(s.mu);
    // Taking the session under the lock gives it to one caller: a second stop finds nothing and
    // answers "not recording".
    session.swap(s.session);
  }
  if (!session) return error("not recording");

  session->stop_tx.send();
  if (session->mic_thread.joinable()) session->mic_thread.join();
  Result<CapturedAudio> captured = error("mic thread panicked");
  try {
    captured = session->mic_result.get();
  } catch (...) {
    return error("mic thread panicked");
  }
  if (!captured) return captured.error();

  const auto audio = resample_to_16k(captured->samples, captured->rate);
  // Too short a recording is a success with empty text and needs no model.
  if (audio.size() < kMinSamples) return std::string();

  std::unique_lock lock(s.mu);
  const auto wait_start = ctx.clock->now();
  s.last_use = wait_start;
  while (!s.recognizer) {
    const auto now = ctx.clock->now();
    // A stop waiting for the model is use: without this a download over 180 s would never
    // start the load it waits for.
    s.last_use = now;
    if (now - wait_start > kModelWait) return error("model wait timed out");
    // The recognizer is missing because another stop has borrowed it, so it will come back and no
    // load is needed.
    if (s.transcribing) {
      s.changed.wait_for(lock, kWaitSlice);
      continue;
    }
    switch (s.file_state) {
      case ModelFileState::Downloading:
        break;
      case ModelFileState::Ready:
        if (s.loading) break;
        if (s.load_failed) return error("model load failed");
        lock.unlock();
        load_dictation_model_if_wanted(ctx);
        lock.lock();
        break;
      case ModelFileState::Failed:
        return error("model download failed");
      case ModelFileState::Idle:
        if (s.load_failed) return error("model load failed");
        // prepare_dictation_model locks the same non-recursive mutex, so it must be called with
        // the lock released.
        lock.unlock();
        if (auto st = prepare_dictation_model(ctx); !st) return st.error();
        lock.lock();
        break;
    }
    // The state may have changed while the lock was released, so the recognizer is looked for once
    // more before sleeping.
    if (!s.recognizer) s.changed.wait_for(lock, kWaitSlice);
  }

  std::unique_ptr<Recognizer> recognizer = std::move(s.recognizer);
  // Tells other stops that the empty recognizer slot means borrowed, not unloaded.
  s.transcribing = true;
  lock.unlock();

  std::optional<Result<sayvel::onnx::TranscriptionResult>> outcome;
  try {
    outcome.emplace(recognizer->transcribe(audio));
  } catch (...) {
    outcome.reset();
  }

  lock.lock();
  s.transcribing = false;
  // An error result still returns the recognizer for reuse; after an exception it is not put back,
  // and the next stop has to get a fresh one.
  if (outcome) {
    s.recognizer.reset();
    s.recognizer = std::move(recognizer);
  }
  s.last_use = ctx.clock->now();
  s.changed.notify_all();
  lock.unlock();
  recognizer.reset();  // after a fault: dropped outside the lock
  start_idle_unload(ctx);

  if (!outcome) return error("transcription panicked");
  if (!*outcome) return outcome->error();
  return trim_white_space((*outcome)->text);
}

Result<nlohmann::ordered_json> dictation_prepare(const DictationContext& ctx) {
  auto st = prepare_dictation_model(ctx);
  if (!st) return st.error();
  return nlohmann::ordered_json(nullptr);
}

Result<nlohmann::ordered_json> dictation_start(const DictationContext& ctx) {
  auto st = start_dictation_session(ctx);
  if (!st) {
    log::warn(log::kDictation, "dictation_start failed: " + redact_path(st.code()));
    return st.error();
  }
  return nlohmann::ordered_json(nullptr);
}

Result<nlohmann::ordered_json> dictation_stop(const DictationContext& ctx) {
  auto text = stop_dictation_session(ctx);
  if (!text) {
    log::warn(log::kDictation, "dictation_stop failed: " + redact_path(text.code()));
    return text.error();
  }
  return nlohmann::ordered_json(*text);
}

}  // namespace vantor::dictation
