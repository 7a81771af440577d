// Whole-number sums over runs of interleaved 16-bit stereo frames, four frames at a time.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Adds the run's sums of both channels (mic, sys) to the given ones; n below 2^23. With
// `with_peaks` false only the squares are summed. The squares add up in 64-bit integers, which
// give the same doubles as adding them one by one while the sums stay exact.
template <bool with_peaks>
inline void add_stereo_run(const int16_t* frames, size_t n, ChannelRun& mic, ChannelRun& sys) {
  uint64_t mic_sq = 0, sys_sq = 0;
  int32_t mic_top = 0, sys_top = 0;
  uint64_t mic_clips = 0, sys_clips = 0;
  size_t i = 0;
#if defined(__SSE2__)
  if (n >= 4) {
    // Four frames at a time: the mic is the low half of each 32-bit lane, the system audio the
    // high half, so a multiply-add with the other half masked off gives one channel's squares.
    const __m128i zero = _mm_setzero_si128();
    const __m128i mic_half = _mm_set1_epi32(0x0000FFFF);
    const __m128i sys_half = _mm_set1_epi32(static_cast<int32_t>(0xFFFF0000u));
    __m128i mic_acc = zero, sys_acc = zero;  // two 64-bit sums each
    __m128i high = _mm_set1_epi16(INT16_MIN), low = _mm_set1_epi16(INT16_MAX);
    __m128i mic_clip_acc = zero, sys_clip_acc = zero;  // four negative counts each
    for (; i + 4 <= n; i += 4) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(frames + 2 * i));
      const __m128i m2 = _mm_madd_epi16(x, _mm_and_si128(x, mic_half));
      const __m128i s2 = _mm_madd_epi16(x, _mm_and_si128(x, sys_half));
      mic_acc = _mm_add_epi64(
          mic_acc, _mm_add_epi64(_mm_unpacklo_epi32(m2, zero), _mm_unpackhi_epi32(m2, zero)));
      sys_acc = _mm_add_epi64(
          sys_acc, _mm_add_epi64(_mm_unpacklo_epi32(s2, zero), _mm_unpackhi_epi32(s2, zero)));
      if constexpr (with_peaks) {
        high = _mm_max_epi16(high, x);
        low = _mm_min_epi16(low, x);
        // 32767, -32767 and -32768 are the values beyond +-32766; a comparison gives -1.
        const __m128i clip = _mm_or_si128(_mm_cmpgt_epi16(x, _mm_set1_epi16(32766)),
                                          _mm_cmplt_epi16(x, _mm_set1_epi16(-32766)));
        mic_clip_acc = _mm_add_epi32(mic_clip_acc, _mm_madd_epi16(clip, _mm_set1_epi32(1)));
        sys_clip_acc = _mm_add_epi32(sys_clip_acc, _mm_madd_epi16(clip, _mm_set1_epi32(1 << 16)));
      }
    }
    uint64_t sq[2];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sq), mic_acc);
    mic_sq = sq[0] + sq[1];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sq), sys_acc);
    sys_sq = sq[0] + sq[1];
    if constexpr (with_peaks) {
      int16_t hi[8], lo[8];
      int32_t mc[4], sc[4];
      _mm_storeu_si128(reinterpret_cast<__m128i*>(hi), high);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(lo), low);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(mc), mic_clip_acc);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(sc), sys_clip_acc);
      for (int k = 0; k < 8; k += 2) {
        mic_top = std::max({mic_top, static_cast<int32_t>(hi[k]), -static_cast<int32_t>(lo[k])});
        sys_top =
            std::max({sys_top, static_cast<int32_t>(hi[k + 1]), -static_cast<int32_t>(lo[k + 1])});
      }
      for (int k = 0; k < 4; ++k) {
        mic_clips += static_cast<uint64_t>(-static_cast<int64_t>(mc[k]));
        sys_clips += static_cast<uint64_t>(-static_cast<int64_t>(sc[k]));
      }
    }
  }
#endif
  for (; i < n; ++i) {
    const int32_t m = frames[2 * i], s = frames[2 * i + 1];
    mic_sq += static_cast<uint64_t>(m * m);
    sys_sq += static_cast<uint64_t>(s * s);
    if constexpr (with_peaks) {
      mic_top = std::max(mic_top, m < 0 ? -m : m);
      sys_top = std::max(sys_top, s < 0 ? -s : s);
      mic_clips += (m == 32767) | (m == -32768) | (m == -32767);
      sys_clips += (s == 32767) | (s == -32768) | (s == -32767);
    }
  }
  mic.squares += static_cast<double>(mic_sq);
  sys.squares += static_cast<double>(sys_sq);
  mic.top = std::max(mic.top, mic_top);
  sys.top = std::max(sys.top, sys_top);
  mic.clips += mic_clips;
  sys.clips += sys_clips;
}

}  // namespace vantor
