#include "resample/decimator.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vantor::resample {
namespace {

// Cut-off 6.4 kHz at 48 kHz input: 0.8377581 rad per sample, 0.26666668 = 0.8377581 / pi.
constexpr float kCutoff = 0.8377581f;
constexpr float kCentre = 0.26666668f;
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;

// Output frames computed side by side, in groups of lanes; each lane adds its products in the
// same order as push(), so any lane width gives the same samples. Four groups keep the adder busy
// and stay in registers.
constexpr size_t kGroups = 4;
static_assert(kTaps % 3 == 0, "the taps split evenly over the three phases");

using Float8 = float __attribute__((vector_size(8 * sizeof(float))));
// The widest group: the phases are padded by this many zeros so that the last group may read past
// the outputs.
constexpr size_t kMaxLanes = kGroups * 8;

// An out-parameter, not a returned vector: a 32-byte vector return has another ABI with AVX.
template <class V>
__attribute__((always_inline)) inline void load(V& x, const float* p) {
  std::memcpy(&x, p, sizeof x);
}

// One channel's outputs from its three phases (tap k of output i is phase[k % 3][i + k / 3]),
// written every other sample from `out`.
template <class V>
__attribute__((always_inline)) inline void filter_outputs(const float* const phase[3],
                                                          const float* taps, size_t outputs,
                                                          int16_t* out) {
  constexpr size_t kWidth = sizeof(V) / sizeof(float);
  constexpr size_t kLanes = kGroups * kWidth;
  for (size_t i = 0; i < outputs; i += kLanes) {
    // Named accumulators: an indexed array would live in memory, not in registers.
    V a0 = {}, a1 = {}, a2 = {}, a3 = {};
    // Taps in their order, three at a time: tap 3m + r reads phase r at offset m.
    for (size_t m = 0; m < kTaps / 3; ++m) {
      for (size_t r = 0; r < 3; ++r) {
        const float* p = phase[r] + i + m;
        const float t = taps[3 * m + r];
        V x0, x1, x2, x3;
        load(x0, p);
        load(x1, p + kWidth);
        load(x2, p + 2 * kWidth);
        load(x3, p + 3 * kWidth);
        a0 += t * x0;
        a1 += t * x1;
        a2 += t * x2;
        a3 += t * x3;
      }
    }
    float y[kLanes];
    std::memcpy(y, &a0, sizeof a0);
    std::memcpy(y + kWidth, &a1, sizeof a1);
    std::memcpy(y + 2 * kWidth, &a2, sizeof a2);
    std::memcpy(y + 3 * kWidth, &a3, sizeof a3);
    const size_t valid = std::min(kLanes, outputs - i);
    size_t j = 0;
    for (; j + 4 <= valid; j += 4) {
      Float4 four;
      load(four, y + j);
      unit4_to_i16(four, Decimator3::kOutputScale, out + 2 * (i + j), 2);
    }
    for (; j < valid; ++j) out[2 * (i + j)] = Decimator3::to_i16(y[j]);
  }
}

void filter_outputs_sse(const float* const phase[3], const float* taps, size_t outputs,
                        int16_t* out) {
  filter_outputs<Float4>(phase, taps, outputs, out);
}

// Twice the lanes where the processor has them; without fused multiply-adds, so the same sums.
__attribute__((target("avx"))) void filter_outputs_avx(const float* const phase[3],
                                                       const float* taps, size_t outputs,
                                                       int16_t* out) {
  filter_outputs<Float8>(phase, taps, outputs, out);
}

using FilterOutputs = void (*)(const float* const[3], const float*, size_t, int16_t*);

FilterOutputs pick_filter_outputs() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx") ? filter_outputs_avx : filter_outputs_sse;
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
  // One channel's line: the newest 62 samples, oldest first, then the block; it is read in
  // place, never gathered.
  const size_t line_size = kHistory + n;
  for (int ch = 0; ch < 2; ++ch) {
    std::array<float, 2 * kTaps>& ring = ch == 0 ? left_ : right_;
    const float* history = ring.data() + pos_ + 2;
    const auto line = [&](size_t j) {
      return j < kHistory ? history[j]
                          : static_cast<float>(frames[2 * (j - kHistory) + ch]) / 32768.0f;
    };
    if (outputs > 0) {
      // Phase r holds line[start + r + 3i], so tap k of output i is phases[k % 3][i + k / 3].
      for (size_t r = 0; r < 3; ++r) {
        auto& ph = phases_[r];
        ph.resize(outputs + kTaps / 3 + kMaxLanes);
        size_t i = 0, j = start + r;
        for (; j < kHistory && j < line_size; ++i, j += 3) ph[i] = history[j];
        for (; j < line_size; ++i, j += 3) {
          ph[i] = static_cast<float>(frames[2 * (j - kHistory) + ch]) / 32768.0f;
        }
        std::fill(ph.begin() + static_cast<std::ptrdiff_t>(i), ph.end(), 0.0f);
      }
      static const FilterOutputs filter = pick_filter_outputs();
      const float* phase[3] = {phases_[0].data(), phases_[1].data(), phases_[2].data()};
      filter(phase, taps_.data(), outputs, out_.data() + ch);
    }
    // The ring keeps the newest 63 samples twice over, as push() leaves it with pos_ at 62.
    std::array<float, kTaps> newest;
    for (size_t t = 0; t < kTaps; ++t) newest[t] = line(line_size - kTaps + t);
    std::memcpy(ring.data(), newest.data(), kTaps * sizeof(float));
    std::memcpy(ring.data() + kTaps, newest.data(), kTaps * sizeof(float));
  }
  pos_ = kTaps - 1;
  frames_ += n;
  if (!writer.write_i16s(out_.data(), out_.size())) return error("resample_write_failed");
  return ok_status();
}

}  // namespace vantor::resample
