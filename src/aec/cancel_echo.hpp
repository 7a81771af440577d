// The echo-cancellation stage: writes "<stem>-aec3.wav" with the echo of the system channel (right)
// removed from the microphone channel (left); the right channel is copied unchanged.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "aec/echo_canceller.hpp"
#include "core/result.hpp"
#include "core/sample_round.hpp"
#include "trim/energy_track.hpp"

namespace vantor::aec {

using ProgressSink = std::function<void(uint32_t pct)>;
using CancellerFactory = std::function<Result<std::unique_ptr<EchoCanceller>>(uint32_t rate)>;

// "<parent>/<stem>-aec3.wav".
std::string aec_output_path(const std::string& input);

// Success: the output exists and is complete. A failure deletes the output and returns its code
// ("aec_open_failed", "aec_not_stereo", "aec_not_pcm16", "aec_create_failed",
// "aec_bad_sample_rate", "aec_read_failed", "aec_render_failed", "aec_capture_failed",
// "aec_write_failed", "aec_finalize_failed"). Progress is handed on in whole percent, only when
// it rises. When a track is given it takes the level of every written frame.
// Before cancelling, the echo's delay is measured from the input (echo_delay.hpp; logged as
// "aec_echo_delay") and the two streams are lined up for the canceller from the first frame; a
// recording without a clear echo is fed as it is.
Status cancel_echo(const std::string& input, trim::EnergyTrack* track, const ProgressSink& progress,
                   const CancellerFactory& make_canceller = create_webrtc_echo_canceller);

// Canceller output to the written i16 sample (scale 32768, clamped).
inline constexpr float kCancellerScale = 32768.0f;
inline int16_t canceller_sample_to_i16(float y) {
  return unit_to_i16(y, kCancellerScale);
}

}  // namespace vantor::aec
