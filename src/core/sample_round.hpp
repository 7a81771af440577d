// Rounding of scaled audio samples, half away from zero as std::round does, without its library
// call per sample.
#pragma once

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

}  // namespace vantor
