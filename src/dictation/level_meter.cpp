/*
 * Turns interleaved device buffers into one mono recording and a running loudness level. Both push
 * methods average each frame's channels and hand the result to meter(), which stores it and closes
 * a window about every 50 ms.
 */
#include "dictation/level_meter.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace vantor::dictation {

float level_from_rms(float rms) {
  // The floor keeps log10 away from zero on silence. An rms of 0.1 is -20 dB, which gives (-20 +
  // 60) / 48, about 0.83.
  const float db = 20.0f * std::log10(std::max(rms, 0.000001f));
  return std::clamp((db + 60.0f) / 48.0f, 0.0f, 1.0f);
}

nlohmann::ordered_json level_json(float level) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, level);
  // The double nearest to the float's shortest text prints back as that text.
  return nlohmann::ordered_json(std::stod(std::string(buf, res.ptr)));
}

// At 48000 Hz the window is 2400 frames, and room for 30 s is reserved so that shorter recordings
// never reallocate during capture.
CaptureBuffer::CaptureBuffer(uint32_t rate, uint16_t channels, LevelFn on_level)
    : channels_(channels), window_(rate / 20), on_level_(std::move(on_level)) {
  samples_.reserve(static_cast<size_t>(rate) * 30);
}

void CaptureBuffer::push_f32(const float* s, size_t count) {
  std::lock_guard lock(mu_);
  const size_t frames = count / channels_;
  for (size_t f = 0; f < frames; ++f) {
    float sum = 0.0f;
    for (uint16_t c = 0; c < channels_; ++c) sum += s[f * channels_ + c];
    meter(sum / static_cast<float>(channels_));
  }
}

void CaptureBuffer::push_i16(const int16_t* s, size_t count) {
  std::lock_guard lock(mu_);
  const size_t frames = count / channels_;
  for (size_t f = 0; f < frames; ++f) {
    float sum = 0.0f;
    for (uint16_t c = 0; c < channels_; ++c) {
      sum += static_cast<float>(s[f * channels_ + c]) / 32768.0f;
    }
    meter(sum / static_cast<float>(channels_));
  }
}

void CaptureBuffer::meter(float x) {
  samples_.push_back(x);
  sum_sq_ += x * x;
  ++count_;
  if (count_ >= window_) {
    const float rms = std::sqrt(sum_sq_ / static_cast<float>(count_));
    // Runs with mu_ held, so the callback must not call back into this buffer.
    if (on_level_) on_level_(level_from_rms(rms));
    sum_sq_ = 0.0f;
    count_ = 0;
  }
}

std::vector<float> CaptureBuffer::take() {
  std::lock_guard lock(mu_);
  std::vector<float> out;
  out.swap(samples_);
  return out;
}

}  // namespace vantor::dictation
