// Duration of a FLAC file from its STREAMINFO alone.
#pragma once

#include <string>

namespace vantor::flac {

// Seconds (total samples / rate), 0 for anything unreadable, a first block that is not
// STREAMINFO, a rate of 0 or an unknown total.
float flac_duration_secs(const std::string& path);

}  // namespace vantor::flac
