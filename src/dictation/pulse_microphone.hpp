// The dictation microphone on PulseAudio (or PipeWire's PulseAudio server): the default source
// in its own sample format, run on a threaded mainloop.
#pragma once

#include <string>

#include "dictation/microphone.hpp"

namespace vantor::dictation {

class PulseMicrophone final : public Microphone {
 public:
  explicit PulseMicrophone(std::string app_name = "Vantor") : app_name_(std::move(app_name)) {}
  Result<MicConfig> default_config() override;
  Result<std::unique_ptr<MicStream>> open(const MicConfig& config, MicCallbacks callbacks) override;

 private:
  std::string app_name_;
};

}  // namespace vantor::dictation
