// Reads the helper's stereo output for checks on each channel.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "test_files.hpp"

namespace vantor::capture::testing {

struct StereoWav {
  std::vector<int16_t> left, right;
  uint16_t channels = 0;
  uint32_t rate = 0;
  uint32_t data_size = 0;

  static StereoWav load(const std::string& path) {
    StereoWav w;
    auto b = read_bytes(path);
    if (b.size() < 44) return w;
    w.channels = u16_at(b, 22);
    w.rate = u32_at(b, 24);
    w.data_size = u32_at(b, 40);
    auto s = samples_of(b);
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
      w.left.push_back(s[i]);
      w.right.push_back(s[i + 1]);
    }
    return w;
  }
};

inline double rms_of(const std::vector<int16_t>& x, size_t from = 0, size_t to = SIZE_MAX) {
  to = std::min(to, x.size());
  if (to <= from) return 0.0;
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += (x[i] / 32768.0) * (x[i] / 32768.0);
  return std::sqrt(sum / static_cast<double>(to - from));
}

// RMS from the first sound on: how long a device took to open does not count.
inline double rms_after_onset(const std::vector<int16_t>& x) {
  size_t first = 0;
  while (first < x.size() && x[first] == 0) ++first;
  return rms_of(x, first);
}

// Frequency of the strongest tone, from rising zero crossings of the non-silent part.
inline double tone_hz(const std::vector<int16_t>& x, double rate = 48000.0) {
  size_t first = 0, last = 0, crossings = 0;
  for (size_t i = 1; i < x.size(); ++i) {
    if (x[i - 1] < 0 && x[i] >= 0) {
      if (crossings == 0) first = i;
      last = i;
      ++crossings;
    }
  }
  if (crossings < 2) return 0.0;
  return static_cast<double>(crossings - 1) * rate / static_cast<double>(last - first);
}

}  // namespace vantor::capture::testing
