// The resampling stage: 48 kHz stereo 16-bit in, "<stem>-16k.wav" at 16 kHz out.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/result.hpp"
#include "wav/wav_writer.hpp"

namespace vantor::resample {

using LineSink = std::function<void(const std::string& line)>;

// "<parent>/<stem>-16k.wav".
std::string resampled_output_path(const std::string& input);

// 2 channels, 16,000 Hz, 16-bit. Error "resample_create_failed".
Result<std::unique_ptr<wav::WavWriter>> create_16k_writer(const std::string& path);

// The file to continue with: the 16 kHz file, or the input when it is already at 16 kHz or the
// stage failed ("ERROR resample_failed {code}" reported, no "-16k" file left behind).
std::string resample_to_16k(const std::string& input, const LineSink& report);

}  // namespace vantor::resample
