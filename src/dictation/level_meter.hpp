// Mixes microphone frames to mono, keeps every sample and reports a level 20 times a second of
// audio.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "nlohmann/json.hpp"

namespace vantor::dictation {

inline constexpr const char* kLevelEvent = "vantor-dictation-level";

// -60 dBFS and below is 0, -12 dBFS and above is 1, linear in dB between.
float level_from_rms(float rms);

// The level as a JSON number printed in the float's shortest decimal form.
nlohmann::ordered_json level_json(float level);

class CaptureBuffer {
 public:
  using LevelFn = std::function<void(float level)>;
  CaptureBuffer(uint32_t rate, uint16_t channels, LevelFn on_level);

  // One buffer of interleaved samples (whole frames); the lock is held for all of it.
  void push_f32(const float* samples, size_t count);
  void push_i16(const int16_t* samples, size_t count);

  // Takes every sample out; the buffer is left empty.
  std::vector<float> take();

 private:
  void meter(float x);

  std::mutex mu_;
  std::vector<float> samples_;
  uint16_t channels_;
  uint32_t window_;
  float sum_sq_ = 0.0f;
  uint64_t count_ = 0;
  LevelFn on_level_;
};

}  // namespace vantor::dictation
