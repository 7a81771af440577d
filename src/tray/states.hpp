// The tray's shared states, registered at setup in this order.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "core/clock.hpp"
#include "shell/types.hpp"

namespace vantor::tray {

// When the panel last hid on focus loss.
struct TrayPanelHiddenAt {
  std::mutex mu;
  std::optional<Clock::Steady> at;
};

// The pending idle close of a hidden panel (low-memory mode): only the last scheduled one acts.
struct TrayReclaim {
  std::mutex mu;
  std::optional<uint64_t> pending;
  uint64_t counter = 0;
};

enum class Phase { Idle, Recording, Processing };
enum class CaptureError { None, Microphone, Screen, Generic };

struct TrayStatus {
  std::optional<shell::Json> client;
  CaptureError error = CaptureError::None;
  Phase phase = Phase::Idle;
  bool mic_silent = false;
  bool screen_interrupted = false;
};

struct TrayStatusState {
  std::mutex mu;
  TrayStatus status;
  // True while the panel page says it is busy.
  std::atomic<bool> panel_busy{false};
};

struct TrayTimerState {
  std::mutex mu;
  bool active = false;
  std::optional<Clock::Steady> start;
  // The badge last put on the icon.
  std::atomic<bool> last_badge_active{false};
};

// Wakes the tray timer thread when a capture starts or ends, and owns that thread: it holds the
// application by reference, so it must have ended before the application goes.
struct TrayTimerWake {
  struct Pair {
    std::mutex mu;
    bool active = false;
    bool stopped = false;  // the program is ending
    std::condition_variable cv;
  };
  std::shared_ptr<Pair> pair = std::make_shared<Pair>();
  std::mutex thread_mu;
  std::thread thread;

  // Asks the thread to end and waits for it; safe to call more than once.
  void stop();
  ~TrayTimerWake() { stop(); }
};

}  // namespace vantor::tray
