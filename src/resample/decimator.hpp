// A fixed 3:1 decimator for 48 kHz stereo: a 63-tap Hamming-windowed sinc low-pass evaluated for
// every third input frame. The cut-off sits at 6.4 kHz so that nothing above the 8 kHz Nyquist
// limit of the output folds back into the speech band.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/result.hpp"
#include "core/sample_round.hpp"
#include "wav/wav_writer.hpp"

namespace vantor::resample {

inline constexpr int kTaps = 63;
// Input frames the stages read and hand to push_frames at once.
inline constexpr size_t kBlockFrames = 4096;

class Decimator3 {
 public:
  Decimator3();

  const std::array<float, kTaps>& taps() const { return taps_; }
  uint64_t frames() const { return frames_; }

  // Takes one input frame; every third one (from the 31st on) yields an output frame, written to
  // the writer. Error "resample_write_failed".
  Status push(wav::WavWriter& writer, int16_t left, int16_t right);
  // n interleaved input frames at once: the same output as n calls of push(), sample for sample,
  // with several output frames computed side by side.
  Status push_frames(wav::WavWriter& writer, const int16_t* frames, size_t n);

  // Output frames for n input frames: none below 31, then one per three.
  static uint64_t output_frames(uint64_t n) { return n < 31 ? 0 : (n - 31) / 3 + 1; }

  // Float output sample in [-1, 1] scale to i16, as the output file stores it.
  static constexpr float kOutputScale = 32767.0f;
  static int16_t to_i16(float y) { return unit_to_i16(y, kOutputScale); }

 private:
  std::array<float, kTaps> taps_;
  // Each sample sits at p and p + 63, so the newest 63 are contiguous at pos + 1 .. pos + 63.
  std::array<float, 2 * kTaps> left_{};
  std::array<float, 2 * kTaps> right_{};
  int pos_ = kTaps - 1;
  uint64_t frames_ = 0;
  // push_frames' working rows: one channel's three phases.
  std::array<std::vector<float>, 3> phases_;
  std::vector<int16_t> out_;
};

}  // namespace vantor::resample
