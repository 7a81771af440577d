#include "aec/echo_delay.hpp"

#include <algorithm>
#include <cmath>

#include "aec/echo_canceller.hpp"
#include "wav/wav_reader.hpp"

namespace vantor::aec {
namespace {

constexpr size_t kCellsPerSecond = 250;  // 4 ms envelope cells
constexpr size_t kBlockCells = 1000;     // 4 s of far end per vote
constexpr size_t kMaxLagCells = 250;     // lags 0 .. 1 s
constexpr size_t kMaxVotes = 32;         // two minutes of far end are plenty
constexpr size_t kMinVotes = 2;
// Below this the far end is silence or line noise (band level, dB re full scale).
constexpr double kMinFarLevelDb = -60.0;
// Votes come from blocks within this much of the loudest one.
constexpr double kVoteRangeDb = 12.0;
// The best lag's correlation over the spread of the others: unrelated speech on the two channels
// reaches about 4, a speech echo 40 dB down about 12.
constexpr double kMinProminence = 6.0;
constexpr size_t kPeakCells = 12;  // +-48 ms around the peak belong to it
// The envelopes' slow swells are taken off (a one-pole follower, about 11 ms): unrelated speech
// swells alike at many lags, while onsets line up at the echo's lag alone.
constexpr float kSwellFollow = 0.3f;
// Where the echo is put for the canceller: early in the window it takes at once, so that an
// estimate 30 ms too late or 60 ms too early still leaves the echo inside it.
constexpr double kEchoLagMs = 40.0;

// Band-pass of constant peak gain around the formants (about 0.5-2 kHz): no hum, no hiss.
constexpr double kBandCentreHz = 1000.0;
constexpr double kBandQ = 0.7;
constexpr uint32_t kFilterRate = 6000;

}  // namespace

EchoDelayEstimator::EchoDelayEstimator(uint32_t rate) : rate_(rate) {
  if (rate < kMinCancellerRate || rate > kMaxCancellerRate) return;
  cell_ = rate / kCellsPerSecond;
  // The band needs no more than 6 kHz: averaging groups of samples first (a divisor of the cell,
  // so cells stay whole) spares most of the filtering at 44.1 and 48 kHz.
  for (size_t d = std::max<size_t>(rate / kFilterRate, 1); d >= 1; --d) {
    if (cell_ % d == 0) {
      step_ = d;
      break;
    }
  }
  const double w0 = 2.0 * M_PI * kBandCentreHz * static_cast<double>(step_) / rate;
  const double alpha = std::sin(w0) / (2.0 * kBandQ);
  const double a0 = 1.0 + alpha;
  b_[0] = alpha / a0;
  b_[1] = 0.0;
  b_[2] = -alpha / a0;
  a_[1] = -2.0 * std::cos(w0) / a0;
  a_[2] = (1.0 - alpha) / a0;
  mic_env_.reserve(kBlockCells + kMaxLagCells + 1);
  sys_env_.reserve(kBlockCells + kMaxLagCells + 1);
  sys_power_.reserve(kBlockCells + kMaxLagCells + 1);
}

inline void EchoDelayEstimator::filter_step() {
  const double scale = 1.0 / (32768.0 * static_cast<double>(step_));
  const double x_mic = mic_acc_ * scale, x_sys = sys_acc_ * scale;
  // Both channels side by side, so that neither waits on the other's chain of operations.
  const double y_mic = b_[0] * x_mic + mic_band_.z1;
  const double y_sys = b_[0] * x_sys + sys_band_.z1;
  mic_band_.z1 = b_[1] * x_mic - a_[1] * y_mic + mic_band_.z2;
  sys_band_.z1 = b_[1] * x_sys - a_[1] * y_sys + sys_band_.z2;
  mic_band_.z2 = b_[2] * x_mic - a_[2] * y_mic;
  sys_band_.z2 = b_[2] * x_sys - a_[2] * y_sys;
  mic_band_.sum_sq += y_mic * y_mic;
  sys_band_.sum_sq += y_sys * y_sys;
  mic_acc_ = sys_acc_ = 0;
  in_step_ = 0;
  in_cell_ += step_;
  if (in_cell_ == cell_) close_cell();
}

bool EchoDelayEstimator::has_enough() const {
  return votes_.size() >= kMaxVotes;
}

void EchoDelayEstimator::push(const int16_t* frames, size_t count) {
  if (cell_ == 0 || has_enough()) return;
  for (size_t i = 0; i < count; ++i) {
    mic_acc_ += frames[2 * i];
    sys_acc_ += frames[2 * i + 1];
    if (++in_step_ == step_) filter_step();
  }
}

void EchoDelayEstimator::close_cell() {
  const auto n = static_cast<double>(cell_ / step_);
  const double mic_power = mic_band_.sum_sq / n, sys_power = sys_band_.sum_sq / n;
  const auto mic = static_cast<float>(std::sqrt(mic_power));
  const auto sys = static_cast<float>(std::sqrt(sys_power));
  mic_swell_ += kSwellFollow * (mic - mic_swell_);
  sys_swell_ += kSwellFollow * (sys - sys_swell_);
  mic_env_.push_back(mic - mic_swell_);
  sys_env_.push_back(sys - sys_swell_);
  sys_power_.push_back(static_cast<float>(sys_power));
  for (Band* b : {&mic_band_, &sys_band_}) {
    b->sum_sq = 0;
    // Long digital silence would otherwise decay the state into subnormals, which are slow.
    if (std::fabs(b->z1) < 1e-20) b->z1 = 0;
    if (std::fabs(b->z2) < 1e-20) b->z2 = 0;
  }
  in_cell_ = 0;
  if (mic_env_.size() == kBlockCells + kMaxLagCells) vote_block();
}

void EchoDelayEstimator::vote_block() {
  const float* far = sys_env_.data();
  const float* mic = mic_env_.data();
  double power = 0, far_sum = 0, far_sq = 0;
  for (size_t i = 0; i < kBlockCells; ++i) {
    power += sys_power_[i];
    far_sum += far[i];
    far_sq += static_cast<double>(far[i]) * far[i];
  }
  const double level_db = 10.0 * std::log10(power / kBlockCells + 1e-30);
  const double far_mean = far_sum / kBlockCells;
  const double far_var = far_sq - far_sum * far_mean;
  if (level_db >= kMinFarLevelDb && far_var > 1e-12) {
    std::vector<float> centred(kBlockCells);
    for (size_t i = 0; i < kBlockCells; ++i) centred[i] = static_cast<float>(far[i] - far_mean);
    // Running sums give each lag's microphone mean and spread in constant time.
    std::vector<double> sum(kBlockCells + kMaxLagCells + 1, 0.0), sq(sum.size(), 0.0);
    for (size_t i = 0; i < kBlockCells + kMaxLagCells; ++i) {
      sum[i + 1] = sum[i] + mic[i];
      sq[i + 1] = sq[i] + static_cast<double>(mic[i]) * mic[i];
    }
    Vote vote{level_db, std::vector<float>(kMaxLagCells + 1, 0.0f)};
    for (size_t lag = 0; lag <= kMaxLagCells; ++lag) {
      const double s = sum[lag + kBlockCells] - sum[lag];
      const double mic_var = (sq[lag + kBlockCells] - sq[lag]) - s * s / kBlockCells;
      if (mic_var <= 1e-12) continue;
      // Four partial sums: the same result on every machine, and no serial chain of adds.
      float acc[4] = {0, 0, 0, 0};
      const float* m = mic + lag;
      for (size_t i = 0; i < kBlockCells; i += 4) {
        for (size_t k = 0; k < 4; ++k) acc[k] += centred[i + k] * m[i + k];
      }
      const double dot =
          (static_cast<double>(acc[0]) + acc[1]) + (static_cast<double>(acc[2]) + acc[3]);
      vote.curve[lag] = static_cast<float>(dot / std::sqrt(far_var * mic_var));
    }
    votes_.push_back(std::move(vote));
  }
  const auto block = static_cast<std::ptrdiff_t>(kBlockCells);
  mic_env_.erase(mic_env_.begin(), mic_env_.begin() + block);
  sys_env_.erase(sys_env_.begin(), sys_env_.begin() + block);
  sys_power_.erase(sys_power_.begin(), sys_power_.begin() + block);
}

EchoDelay EchoDelayEstimator::finish() const {
  EchoDelay result;
  std::vector<const Vote*> loudest;
  for (const Vote& v : votes_) loudest.push_back(&v);
  std::stable_sort(loudest.begin(), loudest.end(),
                   [](const Vote* a, const Vote* b) { return a->level_db > b->level_db; });
  // A block with only a moment of far end in it is mostly the near end talking: no vote.
  while (!loudest.empty() && loudest.back()->level_db < loudest.front()->level_db - kVoteRangeDb) {
    loudest.pop_back();
  }
  result.far_s = static_cast<double>(loudest.size() * kBlockCells) / kCellsPerSecond;
  if (loudest.size() < kMinVotes) return result;

  std::vector<double> curve(kMaxLagCells + 1, 0.0);
  for (const Vote* v : loudest) {
    for (size_t lag = 0; lag <= kMaxLagCells; ++lag) curve[lag] += v->curve[lag];
  }
  for (double& c : curve) c /= static_cast<double>(loudest.size());
  const auto best =
      static_cast<size_t>(std::max_element(curve.begin(), curve.end()) - curve.begin());
  result.strength = curve[best];

  // How far the peak stands out of the curve away from it (the echo's own reflections excluded).
  double sum = 0, sq = 0, n = 0;
  for (size_t lag = 0; lag <= kMaxLagCells; ++lag) {
    if (lag + kPeakCells > best && lag < best + kPeakCells) continue;
    sum += curve[lag];
    sq += curve[lag] * curve[lag];
    n += 1;
  }
  const double mean = sum / n;
  const double spread = std::sqrt(std::max(sq / n - mean * mean, 1e-18));
  result.prominence = (curve[best] - mean) / spread;
  if (result.prominence < kMinProminence) return result;

  // The peak between cells, from the parabola through it and its neighbours.
  double lag = static_cast<double>(best);
  if (best > 0 && best < kMaxLagCells) {
    const double l = curve[best - 1], c = curve[best], r = curve[best + 1];
    const double denom = l - 2.0 * c + r;
    if (denom < 0) lag += 0.5 * (l - r) / denom;
  }
  result.delay_ms = lag * static_cast<double>(cell_) * 1000.0 / rate_;
  return result;
}

StreamShift stream_shift(const EchoDelay& delay, uint32_t rate) {
  StreamShift shift;
  if (!delay.delay_ms) return shift;
  const auto samples = [rate](double ms) { return std::llround(ms * rate / 1000.0); };
  const long long d = samples(*delay.delay_ms) - samples(kEchoLagMs);
  if (d >= 0) {
    shift.render_delay = static_cast<size_t>(d);
  } else {
    shift.capture_delay = static_cast<size_t>(-d);
  }
  return shift;
}

EchoDelay measure_echo_delay(const std::string& path) {
  auto reader = wav::WavReader::open(path);
  if (!reader || (*reader)->format().channels != 2 || !(*reader)->format().is_pcm16()) return {};
  EchoDelayEstimator estimator((*reader)->format().rate);
  // A lone last left sample is left out.
  while (!estimator.has_enough()) {
    const int16_t* frames = nullptr;
    size_t n = 0;
    const wav::ReadStatus st = (*reader)->view_frames(4096, frames, n);
    if (st == wav::ReadStatus::error) return {};
    if (st == wav::ReadStatus::end) break;
    estimator.push(frames, n);
  }
  return estimator.finish();
}

}  // namespace vantor::aec
