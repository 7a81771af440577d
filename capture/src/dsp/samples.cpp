#include "dsp/samples.hpp"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vantor::capture {

void to_i16_block(std::span<const float> in, int16_t* out) {
  const float* x = in.data();
  const size_t n = in.size();
  size_t i = 0;
#if defined(__SSE2__)
  // to_i16 step for step, four samples at a time: the compiler's own vector form of it needs
  // four times the instructions. The ends are whole numbers, so the saturating pack only narrows.
  const __m128 scale = _mm_set1_ps(32768.0f);
  const __m128 lo = _mm_set1_ps(-32768.0f);
  const __m128 hi = _mm_set1_ps(32767.0f);
  const __m128 half = _mm_set1_ps(0.5f);
  const __m128 neg_half = _mm_set1_ps(-0.5f);
  const auto convert4 = [&](const float* p) {
    __m128 y = _mm_mul_ps(_mm_loadu_ps(p), scale);
    y = _mm_and_ps(y, _mm_cmpeq_ps(y, y));  // NaN gives 0
    y = _mm_min_ps(_mm_max_ps(y, lo), hi);
    const __m128i t = _mm_cvttps_epi32(y);
    const __m128 frac = _mm_sub_ps(y, _mm_cvtepi32_ps(t));
    // A true comparison is all ones, -1.
    const __m128i up = _mm_castps_si128(_mm_cmpge_ps(frac, half));
    const __m128i down = _mm_castps_si128(_mm_cmple_ps(frac, neg_half));
    return _mm_add_epi32(_mm_sub_epi32(t, up), down);
  };
  for (; i + 8 <= n; i += 8) {
    const __m128i packed = _mm_packs_epi32(convert4(x + i), convert4(x + i + 4));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), packed);
  }
#endif
  for (; i < n; ++i) out[i] = to_i16(x[i]);
}

float block_rms(std::span<const float> x) {
  if (x.empty()) return 0.0f;
  float sum = 0.0f;
  for (float v : x) sum += v * v;
  return std::sqrt(sum / static_cast<float>(x.size()));
}

size_t format_three_decimals(float x, char* out) {
  uint32_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  const int exp_field = static_cast<int>((bits >> 23) & 0xFF);
  // Negatives, values past a million, infinities and NaN are left to the library.
  if ((bits >> 31) != 0 || exp_field >= 127 + 20) {
    const int n = std::snprintf(out, 48, "%.3f", static_cast<double>(x));
    return n > 0 ? static_cast<size_t>(n) : 0;
  }
  // x = mantissa * 2^-down exactly, so its thousandths are mantissa * 1000 * 2^-down, rounded.
  const uint64_t mantissa = exp_field == 0 ? (bits & 0x7FFFFF) : ((bits & 0x7FFFFF) | 0x800000);
  const uint64_t scaled = mantissa * 1000;                       // below 2^34
  const int down = 127 + 23 - (exp_field == 0 ? 1 : exp_field);  // 4 or more below 2^20
  uint64_t thousandths = 0;
  if (down < 40) {  // else far below half a thousandth: 0
    thousandths = scaled >> down;
    const uint64_t rest = scaled & ((uint64_t{1} << down) - 1);
    const uint64_t half = uint64_t{1} << (down - 1);
    if (rest > half || (rest == half && (thousandths & 1) != 0)) ++thousandths;
  }
  char digits[24];
  size_t n = 0;
  uint64_t whole = thousandths / 1000;
  do {
    digits[n++] = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  size_t len = 0;
  while (n > 0) out[len++] = digits[--n];
  const auto frac = static_cast<unsigned>(thousandths % 1000);
  out[len++] = '.';
  out[len++] = static_cast<char>('0' + frac / 100);
  out[len++] = static_cast<char>('0' + frac / 10 % 10);
  out[len++] = static_cast<char>('0' + frac % 10);
  out[len] = '\0';
  return len;
}

int64_t round_saturating(double x) {
  if (std::isnan(x)) return 0;
  double r = std::round(x);
  if (r >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
  if (r <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(r);
}

int64_t ticks_to_samples(int64_t ticks) {
  return round_saturating(static_cast<double>(ticks) * kOutputRate / 10'000'000.0);
}

int64_t samples_to_ticks(int64_t samples) {
  return round_saturating(static_cast<double>(samples) * 10'000'000.0 / kOutputRate);
}

}  // namespace vantor::capture
