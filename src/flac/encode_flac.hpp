// FLAC encoding of a 16-bit PCM WAV file: "fLaC", STREAMINFO as the only metadata block (total
// samples and MD5 filled in), then frames of a fixed 4096 samples per channel.
#pragma once

#include <string>

#include "core/result.hpp"

namespace vantor::flac {

inline constexpr unsigned kBlockSize = 4096;

// The error's code is a human-readable message (the encoder's, the system's or "unsupported_wav"
// for samples that are not 16-bit integers); the file may then be left incomplete.
Status encode_flac(const std::string& wav_path, const std::string& flac_path);

}  // namespace vantor::flac
