// The audio system on PulseAudio: the microphone is the server's default source, the system
// audio the monitor of its default sink.
#pragma once

#include <memory>

#include "audio/audio_system.hpp"
#include "base/clock.hpp"

namespace vantor::capture {

std::unique_ptr<AudioSystemFactory> make_pulse_audio_factory(const Clock& clock);

}  // namespace vantor::capture
