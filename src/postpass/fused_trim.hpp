// The fused mode's trim-and-resample pass: the frames of kept windows go straight into the
// decimator, so no "-vad" copy is written.
#pragma once

#include <string>

#include "core/result.hpp"
#include "trim/trim_plan.hpp"

namespace vantor::postpass {

// Writes resampled_output_path(vad_name) from the trim input and returns its path. Errors:
// "fused_open_failed", "fused_unsupported_input", "resample_create_failed", "fused_read_failed",
// "resample_write_failed", "resample_finalize_failed"; the output is then deleted.
Result<std::string> fused_trim_resample(const std::string& trim_input, const std::string& vad_name,
                                        const trim::TrimPlan& plan);

}  // namespace vantor::postpass
