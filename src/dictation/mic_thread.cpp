/*
 * Runs one capture from device configuration to finished recording. Stream callbacks fill a shared
 * buffer while this thread sleeps on the stop channel. Each path sends one ready message: an error
 * before capture, or success once the stream is open.
 */
#include "dictation/mic_thread.hpp"

#include "core/log.hpp"
#include "dictation/level_meter.hpp"

namespace vantor::dictation {
namespace {

// Reports the same text twice: to the start waiting on the ready channel and as the thread's own
// result.
Result<CapturedAudio> fail(ReadySender& ready, std::string text) {
  ready.send(text);
  return error(std::move(text));
}

}  // namespace

Result<CapturedAudio> open_dictation_stream(MicThreadStart start) {
  auto config = start.microphone->default_config();
  if (!config) return fail(start.ready, config.code());
  // A device that claims no rate or no channels would divide by zero further on.
  if (config->rate == 0) return fail(start.ready, "unsupported sample rate 0");
  if (config->channels == 0) return fail(start.ready, "unsupported channel count 0");

  EventEmitter emit = start.emit;
  // The callbacks share ownership of the buffer, so it lives as long as the stream can call them.
  auto buffer = std::make_shared<CaptureBuffer>(config->rate, config->channels, [emit](float lv) {
    if (emit) emit(kLevelEvent, level_json(lv));
  });

  MicCallbacks callbacks;
  switch (config->format) {
    case SampleFormat::F32:
      callbacks.on_f32 = [buffer](const float* s, size_t n) { buffer->push_f32(s, n); };
      break;
    case SampleFormat::I16:
      callbacks.on_i16 = [buffer](const int16_t* s, size_t n) { buffer->push_i16(s, n); };
      break;
    case SampleFormat::Other:
      return fail(start.ready, "unsupported sample format " + config->format_name);
  }
  callbacks.on_error = [](const std::string& description) {
    log::warn("vantor_lib::dictation", "[dictation] mic stream error: " + description);
  };

  auto stream = start.microphone->open(*config, std::move(callbacks));
  if (!stream) return fail(start.ready, stream.code());
  start.ready.send(std::nullopt);

  start.stop->wait_for(*start.clock, kMaxCapture);
  // The stream is destroyed before the samples are taken, so no callback can still be adding to
  // them.
  stream->reset();
  return CapturedAudio{buffer->take(), config->rate};
}

}  // namespace vantor::dictation
