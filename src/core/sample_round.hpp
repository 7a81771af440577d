// Rounding of scaled audio samples, half away from zero as std::round does, without its library
// call per sample.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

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

using Float4 = float __attribute__((vector_size(4 * sizeof(float))));
using Int4 = int32_t __attribute__((vector_size(4 * sizeof(int32_t))));

// unit_to_i16 of four samples side by side, without branches: the rounding direction of audio
// is a coin toss, which a branch predicts badly.
inline void unit4_to_i16(Float4 y, float scale, int16_t* out, size_t stride) {
  const Float4 lo = {-1.0f, -1.0f, -1.0f, -1.0f}, hi = {1.0f, 1.0f, 1.0f, 1.0f};
  const Float4 zero = {};
  Float4 c = y < lo ? lo : (y > hi ? hi : y);
  c = y == y ? c : zero;  // NaN
  const Float4 v = c * scale;
  const Int4 t = __builtin_convertvector(v, Int4);  // toward zero, as the scalar cast
  const Float4 frac = v - __builtin_convertvector(t, Float4);
  // A comparison gives -1 where it holds.
  Int4 r = t - (frac >= 0.5f) + (frac <= -0.5f);
  const Int4 top = {32767, 32767, 32767, 32767}, bottom = {-32768, -32768, -32768, -32768};
  r = r > top ? top : (r < bottom ? bottom : r);
  for (size_t k = 0; k < 4; ++k) out[k * stride] = static_cast<int16_t>(r[k]);
}

// unit_to_i16 of n samples, written `stride` apart.
inline void units_to_i16(const float* in, size_t n, float scale, int16_t* out, size_t stride) {
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    Float4 y;
    std::memcpy(&y, in + i, sizeof y);
    unit4_to_i16(y, scale, out + i * stride, stride);
  }
  for (; i < n; ++i) out[i * stride] = unit_to_i16(in[i], scale);
}

}  // namespace vantor
