// The FLAC stage: encodes the final WAV and decides which of the two files stands for the
// recording.
#pragma once

#include <functional>
#include <string>

#include "core/result.hpp"

#include "flac/encode_flac.hpp"
#include "postpass/status_reporter.hpp"

namespace vantor::postpass {

// "<parent>/<stem>.flac" of the WAV path.
std::string flac_output_path(const std::string& wav_path);

// The FLAC file when it was written, is smaller than the WAV and lasts as long; otherwise the WAV
// (the FLAC file deleted, "ERROR flac_failed {}" reported for an encoding failure or a duration
// mismatch).
using FlacEncoder =
    std::function<Status(const std::string& wav_path, const std::string& flac_path)>;
std::string run_flac_stage(const std::string& wav_path, PostpassReporter& reporter,
                           const FlacEncoder& encode = flac::encode_flac);

// The first max_chars Unicode scalar values of a UTF-8 text.
std::string utf8_prefix(const std::string& text, size_t max_chars);

}  // namespace vantor::postpass
