// The recording streams of the sound server (PulseAudio or PipeWire's PulseAudio service).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "core/clock.hpp"
#include "core/result.hpp"

namespace vantor::meeting_detect {

struct RecordingStream {
  std::string binary;  // application.process.binary; empty when the client gave none
  std::optional<pid_t> pid;
  bool from_monitor = false;  // records a sink's monitor (system output), not a microphone
};

// Asks the default server (PULSE_SERVER, else the user's runtime folder); never starts one.
// Gives up after `timeout` measured on `clock`.
Result<std::vector<RecordingStream>> list_recording_streams(const Clock& clock,
                                                            std::chrono::milliseconds timeout);

}  // namespace vantor::meeting_detect
