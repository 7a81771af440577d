/*
 * Converts a sample rate by averaging the input window behind each output sample; input already at
 * the target rate is copied.
 */
#include "dictation/resample.hpp"

#include <cmath>
#include <limits>

namespace vantor::dictation {
namespace {

// Casting a negative, NaN or too large double to size_t is undefined, so those are clamped first.
size_t to_index(double v) {
  if (!(v > 0)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<size_t>::max())) {
    return std::numeric_limits<size_t>::max();
  }
  return static_cast<size_t>(v);
}

}  // namespace

std::vector<float> resample_to_16k(std::span<const float> in, uint32_t rate) {
  if (rate == kRecognizerRate) return std::vector<float>(in.begin(), in.end());
  if (rate == 0) return {};
  const double r = static_cast<double>(rate) / kRecognizerRate;
  const size_t n = in.size();
  const size_t m = to_index(std::floor(static_cast<double>(n) / r));
  std::vector<float> out;
  out.reserve(m);
  for (size_t i = 0; i < m; ++i) {
    const size_t a = to_index(std::floor(static_cast<double>(i) * r));
    size_t b = to_index(std::floor(static_cast<double>(i + 1) * r));
    if (b > n) b = n;
    // At 8 kHz r is 0.5 and window 0 runs from 0 to 0; widening it to one sample avoids dividing
    // by zero.
    if (b < a + 1) b = a + 1;
    float sum = 0.0f;
    for (size_t k = a; k < b; ++k) sum += in[k];
    out.push_back(sum / static_cast<float>(b - a));
  }
  return out;
}

}  // namespace vantor::dictation
