// The dictation microphone as the rest of dictation sees it: the default capture device's own
// configuration and a started input stream that hands interleaved buffers to callbacks on a
// thread of its own. Backends: PulseAudio (pulse_microphone.hpp) and a scripted one for tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/result.hpp"

namespace vantor::dictation {

enum class SampleFormat : uint8_t { F32, I16, Other };

struct MicConfig {
  uint32_t rate = 0;
  uint16_t channels = 0;
  SampleFormat format = SampleFormat::F32;
  std::string format_name;  // for formats we cannot take, e.g. "I32"
};

struct MicCallbacks {
  // Whole frames of interleaved samples; count is the number of samples.
  std::function<void(const float* samples, size_t count)> on_f32;
  std::function<void(const int16_t* samples, size_t count)> on_i16;
  // A stream error: capture has ended.
  std::function<void(const std::string& description)> on_error;
};

// A running stream. Destroying it ends capture; no callback runs after the destructor returns.
class MicStream {
 public:
  virtual ~MicStream() = default;
};

class Microphone {
 public:
  virtual ~Microphone() = default;
  // The default capture device's configuration; "no microphone" when there is none.
  virtual Result<MicConfig> default_config() = 0;
  // Builds and starts a stream with that configuration.
  virtual Result<std::unique_ptr<MicStream>> open(const MicConfig& config,
                                                  MicCallbacks callbacks) = 0;
};

}  // namespace vantor::dictation
