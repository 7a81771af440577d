// A scripted audio system for tests: per track a format, a signal, a packet size, a clock skew
// and timed events (device lost, default changed, silent or broken packets, open failures).
// Only the test build of the helper links it.
//
// One directive per line, "#" starts a comment:
//   <mic|system> format=f32|s16|s32|s24|f64 channels=N rate=HZ [mask=0x..] [extensible=1]
//                [block_align=N] source=sine:HZ:AMP|silence|wav:PATH packet=FRAMES skew=PPM
//   <mic|system> enumerator_error=0xCODE | open_error=0xCODE [open_errors=N] | open=hang|throw
//                | open_delay=SECONDS (the first open only)
//   <mic|system> event=lost|default_changed|silent|null_data|discontinuity|timestamp_error|
//                      mute|stall at=SECONDS [for=SECONDS]
// Event times count from the moment the first track asks for its audio system, right after
// the recording starts.
#pragma once

#include <memory>
#include <string>
#include <variant>

#include "audio/audio_system.hpp"
#include "base/clock.hpp"

namespace vantor::capture {

// The factory, or a message saying what in the script is wrong.
std::variant<std::unique_ptr<AudioSystemFactory>, std::string> make_scripted_audio_factory(
    const std::string& script, const Clock& clock);

}  // namespace vantor::capture
