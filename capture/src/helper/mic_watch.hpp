// Watches the microphone for a check window without signal, and for its return.
#pragma once

#include <cstdint>

namespace vantor::capture {

class MicWatch {
 public:
  enum class Event { None, Silent, Recovered };

  explicit MicWatch(uint64_t baseline) : baseline_(baseline) {}

  // One step at `elapsed` seconds since the watch started.
  Event step(double elapsed, bool paused, uint64_t generation, uint64_t signal_frames);

 private:
  bool warned_ = false;
  bool armed_ = true;
  double next_check_ = 5.0;
  uint64_t baseline_;
  uint64_t last_generation_ = 0;
};

}  // namespace vantor::capture
