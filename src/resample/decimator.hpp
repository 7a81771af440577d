// A fixed 3:1 decimator for 48 kHz stereo: a 63-tap Hamming-windowed sinc low-pass evaluated for
// every third input frame. The cut-off sits at 6.4 kHz so that nothing above the 8 kHz Nyquist
// limit of the output folds back into the speech band.
#pragma once

#include <array>
#include <cstdint>

#include "core/result.hpp"
#include "wav/wav_writer.hpp"

namespace vantor::resample {

inline constexpr int kTaps = 63;

class Decimator3 {
 public:
  Decimator3();

  const std::array<float, kTaps>& taps() const { return taps_; }
  uint64_t frames() const { return frames_; }

  // Takes one input frame; every third one (from the 31st on) yields an output frame, written to
  // the writer. Error "resample_write_failed".
  Status push(wav::WavWriter& writer, int16_t left, int16_t right);

  // Output frames for n input frames: none below 31, then one per three.
  static uint64_t output_frames(uint64_t n) { return n < 31 ? 0 : (n - 31) / 3 + 1; }

  // Float output sample in [-1, 1] scale to i16, as the output file stores it.
  static int16_t to_i16(float y);

 private:
  std::array<float, kTaps> taps_;
  // Each sample sits at p and p + 63, so the newest 63 are contiguous at pos + 1 .. pos + 63.
  std::array<float, 2 * kTaps> left_{};
  std::array<float, 2 * kTaps> right_{};
  int pos_ = kTaps - 1;
  uint64_t frames_ = 0;
};

}  // namespace vantor::resample
