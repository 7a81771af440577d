#include "resample/decimator.hpp"

#include <cmath>
#include <cstring>

namespace vantor::resample {
namespace {

// Cut-off 6.4 kHz at 48 kHz input: 0.8377581 rad per sample, 0.26666668 = 0.8377581 / pi.
constexpr float kCutoff = 0.8377581f;
constexpr float kCentre = 0.26666668f;
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;

// Output frames computed side by side, in groups of four lanes; each lane adds its products in
// the same order as push(). Enough groups to keep the adder busy, few enough to stay in registers.
using Lanes = Float4;
constexpr size_t kGroups = 4;
constexpr size_t kLanes = 4 * kGroups;
static_assert(kTaps % 3 == 0, "the taps split evenly over the three phases");

Lanes load4(const float* p) {
  Lanes x;
  std::memcpy(&x, p, sizeof x);
  return x;
}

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

Status Decimator3::push_frames(wav::WavWriter& writer, const int16_t* frames, size_t n) {
  if (n == 0) return ok_status();
  constexpr size_t kHistory = kTaps - 1;
  // Global input frame g sits at line index g - frames_ + kHistory; the output due after frame f
  // (f from 1) sums taps[k] * x[f - 63 + k], which starts at line index f - 1 - frames_.
  const uint64_t first_due =
      frames_ + 1 <= 31 ? 31 : frames_ + 1 + (3 - (frames_ + 1 - 31) % 3) % 3;
  const uint64_t last_frame = frames_ + n;
  const size_t outputs = first_due > last_frame ? 0 : (last_frame - first_due) / 3 + 1;
  const size_t start = outputs ? static_cast<size_t>(first_due - 1 - frames_) : 0;
  out_.assign(2 * outputs, 0);
  line_.resize(kHistory + n);
  for (int ch = 0; ch < 2; ++ch) {
    std::array<float, 2 * kTaps>& ring = ch == 0 ? left_ : right_;
    // The newest 62 samples, oldest first, then the block.
    std::memcpy(line_.data(), ring.data() + pos_ + 2, kHistory * sizeof(float));
    for (size_t i = 0; i < n; ++i)
      line_[kHistory + i] = static_cast<float>(frames[2 * i + ch]) / 32768.0f;
    if (outputs > 0) {
      // Phase r holds line[start + r + 3i], so tap k of output i is phases[k % 3][i + k / 3].
      for (size_t r = 0; r < 3; ++r) {
        auto& ph = phases_[r];
        ph.assign(outputs + kTaps / 3 + kLanes, 0.0f);
        for (size_t i = 0; start + r + 3 * i < line_.size(); ++i) ph[i] = line_[start + r + 3 * i];
      }
      size_t i = 0;
      const float* phase[3] = {phases_[0].data(), phases_[1].data(), phases_[2].data()};
      for (; i + kLanes <= outputs; i += kLanes) {
        // Named accumulators: an indexed array would live in memory, not in registers.
        Lanes a0 = {}, a1 = {}, a2 = {}, a3 = {};
        // Taps in their order, three at a time: tap 3m + r reads phase r at offset m.
        for (size_t m = 0; m < kTaps / 3; ++m) {
          for (size_t r = 0; r < 3; ++r) {
            const float* p = phase[r] + i + m;
            const float t = taps_[3 * m + r];
            a0 += t * load4(p);
            a1 += t * load4(p + 4);
            a2 += t * load4(p + 8);
            a3 += t * load4(p + 12);
          }
        }
        const Lanes acc[kGroups] = {a0, a1, a2, a3};
        for (size_t g = 0; g < kGroups; ++g) {
          unit4_to_i16(acc[g], kOutputScale, out_.data() + 2 * (i + 4 * g) + ch, 2);
        }
      }
      for (; i < outputs; ++i) {
        float y = 0.0f;
        for (int k = 0; k < kTaps; ++k) y += taps_[k] * phases_[k % 3][i + k / 3];
        out_[2 * i + ch] = to_i16(y);
      }
    }
    // The ring keeps the newest 63 samples twice over, as push() leaves it with pos_ at 62.
    std::memcpy(ring.data(), line_.data() + line_.size() - kTaps, kTaps * sizeof(float));
    std::memcpy(ring.data() + kTaps, ring.data(), kTaps * sizeof(float));
  }
  pos_ = kTaps - 1;
  frames_ += n;
  if (!writer.write_i16s(out_.data(), out_.size())) return error("resample_write_failed");
  return ok_status();
}

}  // namespace vantor::resample
