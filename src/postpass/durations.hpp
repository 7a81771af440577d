// Durations of recording files from their headers alone.
#pragma once

#include <string>

#include "flac/flac_duration.hpp"

namespace vantor::postpass {

// Seconds of a WAV file from its header; a path whose extension is exactly "flac" is read as
// FLAC. 0 for anything unreadable.
float wav_duration_secs(const std::string& path);

using flac::flac_duration_secs;

}  // namespace vantor::postpass
