// The silence-trim stage: writes "<stem>-vad.wav" without the inner part of every long silence.
#pragma once

#include <functional>
#include <string>

namespace vantor::trim {

using LineSink = std::function<void(const std::string& line)>;

// "<parent>/<stem>-vad.wav".
std::string vad_output_path(const std::string& input);

// The file to continue with: the trimmed file, or the input when nothing was dropped or the trim
// failed. Reports "STATUS vad_trimmed {:.1}" or "ERROR vad_failed {code}"; a failure leaves no
// "-vad" file behind.
std::string trim_silence(const std::string& input, const LineSink& report);

// "STATUS vad_trimmed {:.1}" for the number of dropped windows.
std::string vad_trimmed_line(uint64_t dropped);

}  // namespace vantor::trim
