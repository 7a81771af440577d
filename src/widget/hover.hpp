// The widget's hover loop: tells the widget page whether the pointer is over its pill (or the
// widget is being dragged), polling faster the nearer the pointer is.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>

#include "shell/app.hpp"

namespace vantor::widget {

inline constexpr std::chrono::milliseconds kHoverFast{80};
inline constexpr std::chrono::milliseconds kHoverSlow{400};
inline constexpr std::chrono::milliseconds kHoverReplyWait{500};

// What one loop remembers between its ticks. Ticks run on the main thread, but a late tick may
// still run after its loop moved on, so the fields sit behind a lock.
struct HoverState {
  std::mutex mu;
  std::optional<shell::Point> last_position;
  std::optional<double> last_height;
  std::optional<bool> last_emitted;
  uint8_t settle = 0;
};

struct HoverStep {
  bool hover = false;
  std::optional<bool> emit;  // set when the page must hear the new value
  std::chrono::milliseconds interval = kHoverFast;
};

// One tick's arithmetic from the widget's outer position p and inner size (physical), the
// cursor c (physical) and the scale s (> 0).
HoverStep hover_step(HoverState& st, shell::Point p, shell::Size inner, shell::Point c, double s);

struct HoverReply {
  bool stop = false;
  std::chrono::milliseconds interval = kHoverFast;
};

// Main thread: one tick for generation g.
HoverReply widget_hover_tick(shell::App& app, uint64_t g, HoverState& st);

// Starts the loop of generation g on a pool thread; it ends when the generation changes, the
// widget is gone or the main thread no longer answers.
void start_hover_loop(shell::App& app, uint64_t g);

}  // namespace vantor::widget
