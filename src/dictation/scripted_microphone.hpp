// A microphone that plays scripts instead of a device, for tests and runs without audio. Each
// stream takes the next script (the last one repeats); its buffers are handed over on a thread
// of their own before the stream counts as started.
#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "dictation/microphone.hpp"

namespace vantor::dictation {

struct MicScript {
  Result<MicConfig> config = MicConfig{48'000, 1, SampleFormat::F32, ""};
  std::optional<std::string> open_error;
  std::vector<std::vector<float>> f32_buffers;
  std::vector<std::vector<int16_t>> i16_buffers;
  // Reported after the buffers, as a device that went away would.
  std::optional<std::string> stream_error;
  // open() does not return until release() is called (a device that never starts).
  bool hang_open = false;
};

class ScriptedMicrophone final : public Microphone {
 public:
  void push(MicScript script);
  // Lets hung opens return (with an error).
  void release();
  int opened() const;

  Result<MicConfig> default_config() override;
  Result<std::unique_ptr<MicStream>> open(const MicConfig& config, MicCallbacks callbacks) override;

 private:
  MicScript next_locked();

  mutable std::mutex mu_;
  std::condition_variable cv_;
  std::vector<MicScript> scripts_;
  size_t next_ = 0;
  bool released_ = false;
  int opened_ = 0;
};

}  // namespace vantor::dictation
