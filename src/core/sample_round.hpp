// Rounding of scaled audio samples, half away from zero as std::round does, without its library
// call per sample.
#pragma once

#include <cmath>
#include <cstdint>

namespace vantor {

// std::round(v) as an integer for |v| < 2^31; callers clamp first.
inline int32_t round_half_away(float v) {
  const auto t = static_cast<int32_t>(v);        // toward zero
  const float frac = v - static_cast<float>(t);  // exact
  if (frac >= 0.5f) return t + 1;
  if (frac <= -0.5f) return t - 1;
  return t;
}

// A float sample in [-1, 1] scale to i16: NaN is 0, the input is clamped to [-1, 1], scaled,
// rounded and clamped to the i16 range.
inline int16_t unit_to_i16(float y, float scale) {
  if (std::isnan(y)) return 0;
  const float c = y < -1.0f ? -1.0f : (y > 1.0f ? 1.0f : y);
  const int32_t scaled = round_half_away(c * scale);
  return static_cast<int16_t>(scaled > 32767 ? 32767 : (scaled < -32768 ? -32768 : scaled));
}

}  // namespace vantor
