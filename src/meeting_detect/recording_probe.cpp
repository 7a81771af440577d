/*
 * Reads the registered recording states and hands out plain values, so callers hold no reference
 * into the shared state.
 */
#include "meeting_detect/recording_probe.hpp"

#include "recording/states.hpp"
#include "shell/app.hpp"

namespace vantor::meeting_detect {

bool recording_running(shell::App& app) {
  auto st = app.states().try_get<recording::RecordingState>();
  if (!st) return false;
  return st->with([](const recording::RecordingSlot& s) {
    // Both conditions must hold: a slot marked Running without a child counts as not running.
    return s.kind == recording::RecordingSlot::Kind::Running && s.child != nullptr;
  });
}

std::optional<RecordingClockReading> recording_clock_reading(shell::App& app) {
  auto st = app.states().try_get<recording::RecordingClockState>();
  if (!st) return std::nullopt;
  return st->with([](const std::optional<recording::RecordingClock>& c)
                      -> std::optional<RecordingClockReading> {
    if (!c) return std::nullopt;
    return RecordingClockReading{c->started_at_ms, c->paused};
  });
}

}  // namespace vantor::meeting_detect
