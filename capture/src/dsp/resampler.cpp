/*
 * Resamples by linear interpolation across successive chunks. The Resampler carries the fractional
 * read position and the final sample from one call to the next, so chunk borders leave no seam.
 */
#include "dsp/resampler.hpp"

#include <cmath>
#include <limits>

namespace vantor::capture {
namespace {

int64_t saturating_index(double f) {
  if (f >= static_cast<double>(std::numeric_limits<int64_t>::max())) {
    return std::numeric_limits<int64_t>::max();
  }
  if (f <= static_cast<double>(std::numeric_limits<int64_t>::min())) {
    return std::numeric_limits<int64_t>::min();
  }
  return static_cast<int64_t>(f);
}

}  // namespace

void resample(Resampler& r, std::span<const float> x, std::vector<float>& out) {
  if (r.ratio == 1.0) {
    out.insert(out.end(), x.begin(), x.end());
    return;
  }
  const size_t n = x.size();
  if (n == 0) return;
  const double limit = static_cast<double>(n) - 1.0;
  double p = r.position;
  while (p < limit) {
    double f = std::floor(p);
    int64_t k = saturating_index(f);
    // Index -1 is the previous chunk's final sample.
    float a = k < 0 ? r.last : x[static_cast<size_t>(k)];
    float b = x[static_cast<size_t>(k + 1)];
    float frac = static_cast<float>(p - f);
    out.push_back(a + (b - a) * frac);
    p += r.ratio;
  }
  // Rebased to the next chunk's start: 4 samples at ratio 1.5 stop at 3.0, leaving -1.0.
  r.position = p - static_cast<double>(n);
  r.last = x[n - 1];
}

}  // namespace vantor::capture
