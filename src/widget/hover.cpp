#include "widget/hover.hpp"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <memory>

#include "surface/surface_window.hpp"
#include "widget/widget_ops.hpp"

namespace vantor::widget {
namespace {

// The page draws its pill 12 pixels inside the window: 208 x 56 in the default window.
constexpr double kPillInset = 12;
constexpr double kPillWidth = 208;
constexpr double kPillHeight = 56;
// The poll slows by one millisecond for every 2.5 logical pixels of distance.
constexpr double kPixelsPerSecond = 2500;

struct Channel {
  std::mutex mu;
  std::condition_variable cv;
  std::deque<std::pair<uint64_t, HoverReply>> replies;
};

void widget_hover_loop(shell::App& app, uint64_t g) {
  auto state = std::make_shared<HoverState>();
  auto channel = std::make_shared<Channel>();
  auto clock = app.clock();
  std::chrono::milliseconds d = kHoverFast;
  uint64_t tick = 0;
  for (;;) {
    clock->sleep_for(d);
    if (current_generation(app) != g) return;
    const uint64_t t = ++tick;
    const bool queued = app.run_on_main([&app, g, t, state, channel] {
      auto reply = widget_hover_tick(app, g, *state);
      std::lock_guard lock(channel->mu);
      channel->replies.emplace_back(t, reply);
      channel->cv.notify_all();
    });
    if (!queued) return;
    const auto deadline = clock->now() + kHoverReplyWait;
    std::optional<HoverReply> reply;
    {
      std::unique_lock lock(channel->mu);
      for (;;) {
        while (!channel->replies.empty()) {
          auto [rt, r] = channel->replies.front();
          channel->replies.pop_front();
          if (rt == t) reply = r;  // replies of earlier ticks came too late
        }
        if (reply || clock->now() >= deadline) break;
        // Short waits so that the reply deadline follows the program's clock.
        channel->cv.wait_for(lock, std::chrono::milliseconds(2));
      }
    }
    if (!reply) {
      d = kHoverFast;
      continue;
    }
    if (reply->stop) return;
    d = reply->interval;
  }
}

}  // namespace

HoverStep hover_step(HoverState& st, shell::Point p, shell::Size inner, shell::Point c, double s) {
  std::lock_guard lock(st.mu);
  const double right = (p.x + inner.width) / s - kPillInset;
  const double left = right - kPillWidth;
  const double top = p.y / s + kPillInset;
  const double bottom = top + kPillHeight;
  const double cx = c.x / s;
  const double cy = c.y / s;
  const bool inside = left <= cx && cx <= right && top <= cy && cy <= bottom;

  // A height change (the page resized its window) moves the window too: ignore movement for
  // this tick and the next two.
  auto previous_height = std::exchange(st.last_height, inner.height);
  if (previous_height && *previous_height != inner.height) st.settle = 3;

  const uint8_t k = st.settle;
  bool moved = false;
  if (k > 0) {
    st.settle = k - 1;
    st.last_position = p;
  } else {
    auto previous = std::exchange(st.last_position, p);
    moved = previous && *previous != p;
  }

  HoverStep out;
  out.hover = inside || moved;
  auto previous_emitted = std::exchange(st.last_emitted, out.hover);
  if (!previous_emitted || *previous_emitted != out.hover) out.emit = out.hover;

  if (k > 0 || out.hover) return out;
  const double dx = std::max({cx - right, left - cx, 0.0});
  const double dy = std::max({cy - bottom, top - cy, 0.0});
  const double distance = std::hypot(dx, dy);
  if (!std::isfinite(distance)) return out;
  const double ms = distance / kPixelsPerSecond * 1000.0;
  out.interval = std::chrono::milliseconds(
      static_cast<int64_t>(std::clamp(ms, double(kHoverFast.count()), double(kHoverSlow.count()))));
  return out;
}

HoverReply widget_hover_tick(shell::App& app, uint64_t g, HoverState& st) {
  if (current_generation(app) != g) return {true, kHoverFast};
  auto w = app.get_window(kWidgetLabel);
  if (!w) return {true, kHoverFast};
  // The widget has no frame: its inner size is its outer size.
  auto p = w->outer_position();
  auto inner = w->outer_size();
  auto c = w->cursor_position();
  if (!p || !inner || !c) return {false, kHoverFast};
  const double s = surface::window_scale(*w);
  if (s <= 0) return {false, kHoverFast};
  auto step = hover_step(st, *p, *inner, *c, s);
  if (step.emit) (void)app.emit_to(kWidgetLabel, "widget-hover", shell::Json(*step.emit));
  return {false, step.interval};
}

void start_hover_loop(shell::App& app, uint64_t g) {
  (void)app.pool().spawn([&app, g] { widget_hover_loop(app, g); });
}

}  // namespace vantor::widget
