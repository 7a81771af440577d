// Merges the two temporary tracks into the stereo output: left microphone, right system audio,
// the shorter or missing side filled with silence.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/io_error.hpp"

namespace vantor::capture {

struct MergeInput {
  std::string path;
  std::optional<double> correction;  // actual / expected sample ratio
};

// Stereo frames written.
IoResult<uint64_t> merge_tracks(const std::string& out_path, const std::optional<MergeInput>& mic,
                                const std::optional<MergeInput>& system);

}  // namespace vantor::capture
