/*
 * Turns stereo samples into a mean level in dB per window and channel. Single frames and whole
 * runs feed the same two sums, and a full window is turned into a LevelPair and the sums restart.
 */
#include "trim/energy_track.hpp"

#include <algorithm>
#include <cmath>

#include "core/stereo_sums.hpp"
#include "wav/wav_reader.hpp"

namespace vantor::trim {

float EnergyTrack::level(double sum, uint64_t count) {
  // Digital silence gets a fixed floor, since log10(0) is minus infinity. A mean square of 0.25,
  // half of full scale, gives about -6 dB.
  if (sum == 0.0) return -120.0f;
  return static_cast<float>(10.0 * std::log10(sum / static_cast<double>(count)));
}

void EnergyTrack::close_window() {
  energies_.push_back({level(sum_mic_, count_), level(sum_sys_, count_)});
  sum_mic_ = 0;
  sum_sys_ = 0;
  count_ = 0;
}

bool EnergyTrack::sums_exactly(size_t run) const {
  const double bound = static_cast<double>(run);  // a square is at most 1
  // Tests the largest sums this run could lead to, before any sample is read.
  return sum_mic_ + bound < kExactSquareSumLimit && sum_sys_ + bound < kExactSquareSumLimit;
}

void EnergyTrack::add_run(double mic_squares, double sys_squares, size_t run) {
  sum_mic_ += mic_squares * kSquareUnit;
  sum_sys_ += sys_squares * kSquareUnit;
  count_ += run;
  if (count_ == window_) close_window();
}

void EnergyTrack::push_frames(const int16_t* frames, size_t n) {
  while (n > 0) {
    // Stops at the window's end: with a window of 480, 100 frames in it and n = 1000, the runs are
    // 380, 480 and 140.
    const auto run = static_cast<size_t>(std::min<uint64_t>(n, window_ - count_));
    if (!sums_exactly(run)) {
      // Near the limit a sum in one go could round differently, so the frames are added one by
      // one.
      for (size_t i = 0; i < run; ++i) push_frame(frames[2 * i], frames[2 * i + 1]);
    } else {
      ChannelRun mic, sys;
      add_stereo_run<false>(frames, run, mic, sys);
      add_run(mic.squares, sys.squares, run);
    }
    frames += 2 * run;
    n -= run;
  }
}

std::optional<EnergyTrack> EnergyTrack::for_file(const std::string& path) {
  auto reader = wav::WavReader::open(path, wav::kSmallBuffer);
  if (!reader) return std::nullopt;
  uint32_t rate = (*reader)->format().rate;
  if (rate < 1000) return std::nullopt;
  return EnergyTrack(rate);
}

}  // namespace vantor::trim
