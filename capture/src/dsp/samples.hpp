// Sample conversion, block level and the conversion between 100-ns ticks and 48 kHz samples.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vantor::capture {

inline constexpr double kOutputRate = 48000.0;

// clamp(round(x * 32768)), halves away from zero; NaN gives 0. Inline, without the library's
// rounding call and without branches (whether a sample rounds up is a coin toss for the branch
// predictor): it runs for every sample written.
inline int16_t to_i16(float x) {
  float y = x * 32768.0f;
  y = y == y ? y : 0.0f;
  // Clamping first gives what rounding first would: the ends are whole numbers.
  y = std::min(std::max(y, -32768.0f), 32767.0f);
  const auto t = static_cast<int32_t>(y);        // toward zero
  const float frac = y - static_cast<float>(t);  // exact
  return static_cast<int16_t>(t + static_cast<int32_t>(frac >= 0.5f) -
                              static_cast<int32_t>(frac <= -0.5f));
}
// to_i16 of every sample of `in` into `out` (as many values), several samples at a time.
void to_i16_block(std::span<const float> in, int16_t* out);

inline float from_i16(int16_t s) {
  return static_cast<float>(s) * (1.0f / 32768.0f);
}

// Root mean square of a block, in f32.
float block_rms(std::span<const float> x);

// Writes `x` with three decimals, exactly as printf's "%.3f" does (the binary value rounded, ties
// to even), without printf's cost: a level line is written ten times a second per track. Returns
// the characters written; `out` needs 48 characters.
size_t format_three_decimals(float x, char* out);

// round(x) halves away from zero, saturated to the i64 range; NaN gives 0.
int64_t round_saturating(double x);
int64_t ticks_to_samples(int64_t ticks);
int64_t samples_to_ticks(int64_t samples);

}  // namespace vantor::capture
