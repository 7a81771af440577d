// Streaming linear-interpolation resampler: device rates to 48 kHz, and drift correction.
#pragma once

#include <span>
#include <vector>

namespace vantor::capture {

struct Resampler {
  double ratio = 1.0;     // input samples per output sample
  double position = 0.0;  // next output position, in input samples from the next block's start
  float last = 0.0f;      // last input sample of the previous block
};

// Appends the resampled block to `out`; a stream cut into blocks anywhere gives the same samples.
void resample(Resampler& r, std::span<const float> x, std::vector<float>& out);

}  // namespace vantor::capture
