// Sample conversion, block level and the conversion between 100-ns ticks and 48 kHz samples.
#pragma once

#include <cmath>
#include <cstdint>
#include <span>

namespace vantor::capture {

inline constexpr double kOutputRate = 48000.0;

// clamp(round(x * 32768)), halves away from zero; NaN gives 0. Inline and without the
// library's rounding call: it runs for every sample written.
inline int16_t to_i16(float x) {
  if (std::isnan(x)) return 0;
  const float y = x * 32768.0f;
  // round(y) leaves the i16 range exactly beyond these halves (both exact in f32).
  if (y >= 32767.5f) return 32767;
  if (y <= -32768.5f) return -32768;
  const auto t = static_cast<int32_t>(y);        // toward zero
  const float frac = y - static_cast<float>(t);  // exact
  if (frac >= 0.5f) return static_cast<int16_t>(t + 1);
  if (frac <= -0.5f) return static_cast<int16_t>(t - 1);
  return static_cast<int16_t>(t);
}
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
