// The dictation microphone on PulseAudio (or PipeWire's PulseAudio server): the default source
// at its own rate and channels, as 16-bit samples when it has them and float otherwise (the
// server converts), run on a threaded mainloop.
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
