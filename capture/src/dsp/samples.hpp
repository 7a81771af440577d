// Sample conversion, block level and the conversion between 100-ns ticks and 48 kHz samples.
#pragma once

#include <cstdint>
#include <span>

namespace vantor::capture {

inline constexpr double kOutputRate = 48000.0;

// clamp(round(x * 32768)), halves away from zero; NaN gives 0.
int16_t to_i16(float x);
inline float from_i16(int16_t s) {
  return static_cast<float>(s) * (1.0f / 32768.0f);
}

// Root mean square of a block, in f32.
float block_rms(std::span<const float> x);

// round(x) halves away from zero, saturated to the i64 range; NaN gives 0.
int64_t round_saturating(double x);
int64_t ticks_to_samples(int64_t ticks);
int64_t samples_to_ticks(int64_t samples);

}  // namespace vantor::capture
