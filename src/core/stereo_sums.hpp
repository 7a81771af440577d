// Whole-number sums over runs of interleaved 16-bit stereo frames, four frames at a time. The
// squares are summed in doubles, which hold every such sum exactly for runs under 2^23 frames.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vantor {

// A sample's square is a whole multiple of 2^-30 (at scale 1 / 32768), so every sum of squares
// below 2^23 is exact in a double: there a run's whole-number sum times the unit equals the
// sample-by-sample sum bit for bit.
inline constexpr double kExactSquareSumLimit = 8388608.0;  // 2^23
inline constexpr double kSquareUnit = 1.0 / 1073741824.0;  // 2^-30

struct ChannelRun {
  double squares = 0;  // sum of s * s
  int32_t top = 0;     // largest |s|
  uint64_t clips = 0;  // samples at 32767, -32767 or -32768
};

namespace stereo_detail {

using Short8 = int16_t __attribute__((vector_size(8 * sizeof(int16_t))));
using Lanes4 = int32_t __attribute__((vector_size(4 * sizeof(int32_t))));
using Double2 = double __attribute__((vector_size(2 * sizeof(double))));

inline Double2 low_pair(Lanes4 x) {
  return __builtin_convertvector(__builtin_shufflevector(x, x, 0, 1), Double2);
}
inline Double2 high_pair(Lanes4 x) {
  return __builtin_convertvector(__builtin_shufflevector(x, x, 2, 3), Double2);
}

}  // namespace stereo_detail

// Adds the run's sums of both channels (mic, sys) to the given ones; n below 2^23. With
// `with_peaks` false only the squares are summed.
template <bool with_peaks>
inline void add_stereo_run(const int16_t* frames, size_t n, ChannelRun& mic, ChannelRun& sys) {
  using namespace stereo_detail;
  // Lanes hold mic, sys, mic, sys.
  Double2 sq0 = {}, sq1 = {}, sq2 = {}, sq3 = {};
  Lanes4 top = {}, clips = {};
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    Short8 x;
    std::memcpy(&x, frames + 2 * i, sizeof x);
    const Lanes4 a = __builtin_convertvector(__builtin_shufflevector(x, x, 0, 1, 2, 3), Lanes4);
    const Lanes4 b = __builtin_convertvector(__builtin_shufflevector(x, x, 4, 5, 6, 7), Lanes4);
    const Lanes4 qa = a * a, qb = b * b;
    sq0 += low_pair(qa);
    sq1 += high_pair(qa);
    sq2 += low_pair(qb);
    sq3 += high_pair(qb);
    if constexpr (with_peaks) {
      const Lanes4 abs_a = a < 0 ? -a : a, abs_b = b < 0 ? -b : b;
      top = top > abs_a ? top : abs_a;
      top = top > abs_b ? top : abs_b;
      // A comparison gives -1 where it holds.
      clips -= (a == 32767) | (a == -32768) | (a == -32767);
      clips -= (b == 32767) | (b == -32768) | (b == -32767);
    }
  }
  const Double2 sq = (sq0 + sq1) + (sq2 + sq3);
  double mic_sq = sq[0], sys_sq = sq[1];
  int32_t mic_top = std::max(top[0], top[2]), sys_top = std::max(top[1], top[3]);
  uint64_t mic_clips = static_cast<uint64_t>(clips[0]) + static_cast<uint64_t>(clips[2]);
  uint64_t sys_clips = static_cast<uint64_t>(clips[1]) + static_cast<uint64_t>(clips[3]);
  for (; i < n; ++i) {
    const int32_t m = frames[2 * i], s = frames[2 * i + 1];
    mic_sq += static_cast<double>(m * m);
    sys_sq += static_cast<double>(s * s);
    if constexpr (with_peaks) {
      mic_top = std::max(mic_top, m < 0 ? -m : m);
      sys_top = std::max(sys_top, s < 0 ? -s : s);
      mic_clips += (m == 32767) | (m == -32768) | (m == -32767);
      sys_clips += (s == 32767) | (s == -32768) | (s == -32767);
    }
  }
  mic.squares += mic_sq;
  sys.squares += sys_sq;
  mic.top = std::max(mic.top, mic_top);
  sys.top = std::max(sys.top, sys_top);
  mic.clips += mic_clips;
  sys.clips += sys_clips;
}

}  // namespace vantor
