#include "dsp/samples.hpp"

#include <cmath>
#include <limits>

namespace vantor::capture {

float block_rms(std::span<const float> x) {
  if (x.empty()) return 0.0f;
  float sum = 0.0f;
  for (float v : x) sum += v * v;
  return std::sqrt(sum / static_cast<float>(x.size()));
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
