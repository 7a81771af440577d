/*
 * Decides whether the two channels of a stereo 16-bit WAV still resemble each other. The samples
 * are thinned into two float series, which are then correlated at every shift within a small
 * range, and the strongest match of either sign is held against a threshold. A file that cannot be
 * read gives false, just like a low correlation.
 */
#include <cmath>
#include <vector>

#include "postpass/level_scan.hpp"
#include "wav/wav_reader.hpp"

namespace vantor::postpass {

bool measure_echo_leakage(const std::string& path) {
  auto reader = wav::WavReader::open(path);
  if (!reader) return false;
  const wav::WavFormat fmt = (*reader)->format();
  if (fmt.channels != 2 || !fmt.is_pcm16()) return false;
  const uint64_t r = fmt.rate;
  // 60 seconds at a twentieth of the rate, r / 20 * 60 = 3 * r values: 48000 at 16 kHz.
  const uint64_t cap = 3 * r;
  // Every 20th frame of the first 60 seconds, as plain sample values.
  std::vector<float> a, b;
  a.reserve(static_cast<size_t>(std::min<uint64_t>(cap, 1 << 22)));
  b.reserve(a.capacity());
  for (uint64_t k = 0; a.size() < cap; ++k) {
    int16_t l, rr;
    wav::ReadStatus st = (*reader)->read_i16(l);
    if (st == wav::ReadStatus::end) break;
    if (st == wav::ReadStatus::error) return false;
    st = (*reader)->read_i16(rr);
    if (st == wav::ReadStatus::error) return false;
    if (st == wav::ReadStatus::end) break;
    if (k % 20 == 0) {
      a.push_back(static_cast<float>(l));
      b.push_back(static_cast<float>(rr));
    }
  }
  const int64_t n = static_cast<int64_t>(std::min(a.size(), b.size()));
  if (n == 0) return false;
  // 25 ms counted in thinned frames: 16000 / 20 * 0.025 = 20 shifts each way.
  const float lag_f = static_cast<float>(r / 20) * 0.025f;
  const int64_t maxlag = std::isnan(lag_f) ? 0 : static_cast<int64_t>(lag_f);
  float best = 0.0f;
  for (int64_t lag = maxlag; lag >= -maxlag; --lag) {
    float s_ab = 0.0f, s_aa = 0.0f, s_bb = 0.0f;
    // Only pairs inside both series count; a shift beyond n leaves the range empty and scores 0.
    const int64_t j0 = lag < 0 ? -lag : 0;
    const int64_t j1 = lag > 0 ? n - lag : n;
    for (int64_t j = j0; j < j1; ++j) {
      const float x = a[static_cast<size_t>(j)];
      const float y = b[static_cast<size_t>(j + lag)];
      s_ab += x * y;
      s_aa += x * x;
      s_bb += y * y;
    }
    // The small term keeps two silent channels from dividing 0 by 0.
    const float c = std::fabs(s_ab / std::sqrt(s_aa * s_bb + 1e-9f));
    if (c > best) best = c;
  }
  return best > 0.3f;
}

}  // namespace vantor::postpass
