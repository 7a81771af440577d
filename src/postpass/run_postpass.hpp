// The post-pass of one finished recording: level scan, echo cancellation, silence trim,
// resampling to 16 kHz, echo-leakage check and FLAC. It never fails as a whole: a failed stage
// reports its line, leaves no partial output and hands its input on, so `output` always names an
// existing file (in the worst case the input).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "aec/cancel_echo.hpp"
#include "postpass/status_reporter.hpp"

namespace vantor::postpass {

struct PostpassResult {
  uint64_t aec_ms = 0;
  uint64_t vad_ms = 0;
  uint64_t resample_ms = 0;  // in the fused mode: trim and resampling together
  uint64_t flac_ms = 0;
  std::string output;
  std::vector<std::string> quality_flags;
};

struct PostpassOptions {
  // The fused mode gathers the trim's levels during the scan and echo cancellation and applies
  // the trim while resampling (the "vantor-perf-postpass-fused" switch).
  bool fused = false;
  aec::CancellerFactory make_canceller = aec::create_webrtc_echo_canceller;
};

PostpassResult run_postpass(const std::string& input, const PostpassOptions& options,
                            PostpassReporter& reporter);

}  // namespace vantor::postpass
