// Brings microphone audio to the recognizer's 16 kHz by averaging windows of input samples.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vantor::dictation {

inline constexpr uint32_t kRecognizerRate = 16'000;

// Each output sample is the mean of the inputs its window covers (48 kHz: three each); below
// 16 kHz input samples repeat. A rate of 0 gives no samples.
std::vector<float> resample_to_16k(std::span<const float> in, uint32_t rate);

}  // namespace vantor::dictation
