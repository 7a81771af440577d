// An acoustic echo canceller fed 10 ms mono float frames: the far end (render) first, then the
// near end (capture), whose processed samples come back.
#pragma once

#include <cstdint>
#include <memory>

#include "core/result.hpp"

namespace vantor::aec {

class EchoCanceller {
 public:
  virtual ~EchoCanceller() = default;
  // Samples per 10 ms frame at the canceller's rate.
  virtual size_t frame_length() const = 0;
  virtual void set_stream_delay_ms(int delay_ms) = 0;
  // frame_length() samples each. Errors: "aec_render_failed", "aec_capture_failed".
  virtual Status process_render(const float* in, float* out) = 0;
  virtual Status process_capture(const float* in, float* out) = 0;
};

// Rates the canceller runs at; others are refused at the first render frame.
inline constexpr uint32_t kMinCancellerRate = 8000;
inline constexpr uint32_t kMaxCancellerRate = 384000;

// The WebRTC audio-processing canceller with echo cancellation alone (extended filter and
// delay-agnostic mode on, high-pass filter on; noise suppression and gain control off), mono
// render and capture at the given rate. Error "aec_create_failed".
Result<std::unique_ptr<EchoCanceller>> create_webrtc_echo_canceller(uint32_t rate);

}  // namespace vantor::aec
