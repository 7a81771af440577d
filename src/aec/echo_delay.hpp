// How late the system channel's echo arrives in the microphone channel. The canceller needs this
// from its first frame: left to find it alone, it takes tens of seconds once the echo is more than
// about 120 ms late (or under 10 ms), and the start of the session keeps its echo until then.
//
// Both channels are band-passed around the speech formants and reduced to 4 ms envelopes less their
// slow swells; the far end's are cut into 4 s blocks, each correlated (Pearson) with the
// microphone's at every lag from 0 to 1 s. The first two minutes of far-end speech vote with their
// correlation curves (blocks much quieter than the loudest left out); a peak that stands well out
// of the rest of the curve is the delay. The start of the session needs the delay most, and the
// canceller follows any drift from there: a long recording is read only as far as those minutes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantor::aec {

struct EchoDelay {
  // The echo's lag behind the system channel, or none: too little far-end audio, or no echo.
  std::optional<double> delay_ms;
  // Mean correlation of the voting blocks at the best lag, 0 when too few voted.
  double strength = 0;
  // How many spreads the best lag's correlation stands above the other lags'.
  double prominence = 0;
  // Seconds of far-end audio that voted.
  double far_s = 0;
};

class EchoDelayEstimator {
 public:
  explicit EchoDelayEstimator(uint32_t rate);

  // Interleaved frames: microphone, then system audio. Ignored once the estimator has enough.
  void push(const int16_t* frames, size_t count);
  bool has_enough() const;
  EchoDelay finish() const;

 private:
  // One channel's band-pass (transposed direct form II) and the energy of its current cell.
  struct Band {
    double z1 = 0, z2 = 0;
    double sum_sq = 0;
  };
  struct Vote {
    double level_db;
    std::vector<float> curve;
  };
  void filter_step();
  void close_cell();
  void vote_block();

  uint32_t rate_;
  size_t cell_ = 0;  // samples per 4 ms cell; 0 when the rate is out of the canceller's range
  size_t step_ = 1;  // samples averaged into one before the band-pass
  size_t in_step_ = 0;
  int32_t mic_acc_ = 0, sys_acc_ = 0;
  float mic_swell_ = 0, sys_swell_ = 0;
  double b_[3] = {0, 0, 0};
  double a_[3] = {1, 0, 0};
  Band mic_band_, sys_band_;
  size_t in_cell_ = 0;
  // The cells not yet voted on: both channels' envelopes less their swells, the far end's power.
  std::vector<float> mic_env_, sys_env_, sys_power_;
  std::vector<Vote> votes_;
};

// How the echo stage lines the two streams up for the canceller: the system channel reaches it
// late, or the microphone does (with the frames written, so the output stays in step), so that
// the echo arrives 40 ms after its far-end frame. The canceller takes an echo 10 to 120 ms late at
// once; the stream delay it is told covers only half of what it is given, at most 500 ms, and
// never an echo under 10 ms. No estimate: no shift.
struct StreamShift {
  size_t render_delay = 0;   // samples
  size_t capture_delay = 0;  // samples
};
StreamShift stream_shift(const EchoDelay& delay, uint32_t rate);

// Reads the stereo 16-bit file at `path` through the estimator, as far as it needs. An unreadable
// file gives no estimate; the echo stage's own pass reports the failure.
EchoDelay measure_echo_delay(const std::string& path);

}  // namespace vantor::aec
