#include "resample/decimator.hpp"

#include <cmath>

namespace vantor::resample {
namespace {

// Cut-off 6.4 kHz at 48 kHz input: 0.8377581 rad per sample, 0.26666668 = 0.8377581 / pi.
constexpr float kCutoff = 0.8377581f;
constexpr float kCentre = 0.26666668f;
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;

}  // namespace

Decimator3::Decimator3() {
  for (int k = 0; k < kTaps; ++k) {
    const int m = k - 31;
    float h;
    if (m == 0) {
      h = kCentre;
    } else {
      const float mf = static_cast<float>(m);
      const float arg = mf * kCutoff;
      const float den = mf * kPi;
      h = std::sin(arg) / den;
    }
    const float phase = static_cast<float>(k) * kTwoPi;
    const float w = 0.54f + (-0.46f) * std::cos(phase / 62.0f);
    taps_[k] = w * h;
  }
  float sum = 0.0f;
  for (float t : taps_) sum += t;
  for (float& t : taps_) t = t / sum;
}

int16_t Decimator3::to_i16(float y) {
  if (std::isnan(y)) return 0;
  float c = y < -1.0f ? -1.0f : (y > 1.0f ? 1.0f : y);
  float scaled = std::round(c * 32767.0f);
  if (scaled < -32768.0f) scaled = -32768.0f;
  if (scaled > 32767.0f) scaled = 32767.0f;
  return static_cast<int16_t>(scaled);
}

Status Decimator3::push(wav::WavWriter& writer, int16_t left, int16_t right) {
  pos_ = pos_ + 1 == kTaps ? 0 : pos_ + 1;
  const float l = static_cast<float>(left) / 32768.0f;
  const float r = static_cast<float>(right) / 32768.0f;
  left_[pos_] = left_[pos_ + kTaps] = l;
  right_[pos_] = right_[pos_ + kTaps] = r;
  ++frames_;
  if (frames_ < 31 || (frames_ - 31) % 3 != 0) return ok_status();
  const float* hl = left_.data() + pos_ + 1;
  const float* hr = right_.data() + pos_ + 1;
  float yl = 0.0f, yr = 0.0f;
  for (int k = 0; k < kTaps; ++k) {
    yl += taps_[k] * hl[k];
    yr += taps_[k] * hr[k];
  }
  if (!writer.write_i16(to_i16(yl)) || !writer.write_i16(to_i16(yr))) {
    return error("resample_write_failed");
  }
  return ok_status();
}

}  // namespace vantor::resample
