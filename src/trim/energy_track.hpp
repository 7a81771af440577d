// The 10 ms level measurement of a stereo file: one (mic dB, system dB) pair per window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantor::trim {

struct LevelPair {
  float mic;
  float sys;
};

class EnergyTrack {
 public:
  // window = (rate / 1000) * 10 frames; callers check that the rate is at least 1,000 Hz.
  explicit EnergyTrack(uint32_t rate) : window_(static_cast<uint64_t>(rate / 1000) * 10) {}

  // An empty track for the file's rate, or none when the file is not a WAV or its rate is below
  // 1,000 Hz.
  static std::optional<EnergyTrack> for_file(const std::string& path);

  void push_frame(int16_t mic, int16_t sys) {
    double m = mic / 32768.0;
    double s = sys / 32768.0;
    sum_mic_ += m * m;
    sum_sys_ += s * s;
    if (++count_ == window_) close_window();
  }
  // push_frame() of n interleaved (mic, sys) frames, with the same sums to the last bit.
  void push_frames(const int16_t* frames, size_t n);
  // Frames in the open window.
  uint64_t window_fill() const { return count_; }
  // Whether a run of this many frames, within the open window, is summed exactly.
  bool sums_exactly(size_t run) const;
  // push_frames() of a run within the open window, from its whole-number sums of squares.
  void add_run(double mic_squares, double sys_squares, size_t run);
  // Closes the last, partial window so that every frame belongs to a window.
  void flush_window() {
    if (count_ > 0) close_window();
  }

  uint64_t window() const { return window_; }
  const std::vector<LevelPair>& energies() const { return energies_; }

  static float level(double sum, uint64_t count);

 private:
  void close_window();

  uint64_t window_;
  std::vector<LevelPair> energies_;
  double sum_mic_ = 0;
  double sum_sys_ = 0;
  uint64_t count_ = 0;
};

}  // namespace vantor::trim
