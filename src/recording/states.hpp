// The shared states that describe the current recording (and the theme flag), registered at
// start-up and looked up by type.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/states.hpp"

namespace vantor::recording {

// The client a recording belongs to; JSON {"id","label","avatar"} in that order.
struct RecordingClient {
  std::string id;
  std::string label;
  std::string avatar;
  bool operator==(const RecordingClient&) const = default;
};

// The running helper as the slot sees it; filled by the capture link.
class CaptureProcess {
 public:
  virtual ~CaptureProcess() = default;
  virtual int pid() const = 0;
  // Writes bytes to the helper's standard input; false when the pipe is closed.
  virtual bool write_stdin(const std::string& bytes) = 0;
  virtual void kill() = 0;
};

struct RecordingSlot {
  enum class Kind { Idle, Starting, Running } kind = Kind::Idle;
  std::shared_ptr<CaptureProcess> child;  // Running only
};

struct RecordingClock {
  double started_at_ms = 0;
  bool paused = false;
  std::optional<double> paused_at_ms;
  double paused_total_ms = 0;
};

struct RecordingState : Locked<RecordingSlot> {};
struct RecordingClockState : Locked<std::optional<RecordingClock>> {};
struct RecordingClientState : Locked<std::optional<RecordingClient>> {};
struct PendingExitState {
  std::atomic<bool> pending{false};
  // Counts deferrals; a watchdog acts only for the deferral that armed it, so one left from an
  // earlier hold cannot cut the work a later hold waits for.
  std::atomic<uint64_t> deferrals{0};
};
struct ThemeState : Locked<bool> {};  // dark

}  // namespace vantor::recording
