/*
 * Keeps the tray tooltip and badge in step with the capture. set_tray_capture_active records the
 * start and wakes the timer thread, which then refreshes about once a second; the refresh reads
 * the state on the calling thread and passes the finished text to the main thread, where the icon
 * is changed.
 */
#include "tray/timer.hpp"

#include <algorithm>

#include "tray/icon.hpp"

namespace vantor::tray {

void refresh_tray_tooltip(shell::App& app) {
  std::string text = tooltip_for(std::nullopt);
  bool active = false;
  if (auto st = app.states().try_get<TrayTimerState>()) {
    std::lock_guard lock(st->mu);
    active = st->active;
    if (active) {
      uint64_t s = 0;
      if (st->start) {
        auto elapsed = app.clock()->now() - *st->start;
        // Whole seconds, rounded down: 61.9 s counts as 61. The max keeps a negative difference
        // from turning into a huge unsigned number.
        s = uint64_t(std::max<int64_t>(
            0, std::chrono::duration_cast<std::chrono::seconds>(elapsed).count()));
      }
      text = tooltip_for(s);
    }
  }
  (void)app.run_on_main([&app, text, active] { apply_tray_tooltip(app, text, active); });
}

void apply_tray_tooltip(shell::App& app, const std::string& tooltip, bool active) {
  if (!app.set_tray_tooltip(kTrayId, tooltip)) return;  // no icon
  auto st = app.states().try_get<TrayTimerState>();
  if (!st) return;
  // exchange returns the previous badge, so the image is set on a change and not at each tick.
  if (st->last_badge_active.exchange(active) != active)
    (void)app.set_tray_image(kTrayId, tray_icon_image(active));
}

void set_tray_capture_active(shell::App& app, bool active) {
  if (auto st = app.states().try_get<TrayTimerState>()) {
    std::lock_guard lock(st->mu);
    st->active = active;
    // A repeated start keeps the first start time, so the count does not jump back to zero.
    if (!active)
      st->start.reset();
    else if (!st->start)
      st->start = app.clock()->now();
  }
  if (auto wake = app.states().try_get<TrayTimerWake>()) {
    // The flag changes under the mutex the thread waits with, so the wake-up can't fall between
    // its check and its sleep.
    std::lock_guard lock(wake->pair->mu);
    wake->pair->active = active;
    wake->pair->cv.notify_all();
  }
  refresh_tray_tooltip(app);
}

void run_tray_timer(shell::App& app, std::shared_ptr<const Clock> clock,
                    std::shared_ptr<TrayTimerWake::Pair> pair) {
  for (;;) {
    {
      std::unique_lock lock(pair->mu);
      pair->cv.wait(lock, [&] { return pair->active || pair->stopped; });
      if (pair->stopped) return;
    }
    {
      std::lock_guard lock(pair->mu);
      if (pair->stopped) return;
    }
    refresh_tray_tooltip(app);
    // A tick a second while recording; an end within the second is shown by the capture
    // listener's own refresh.
    clock->sleep_for(std::chrono::seconds(1));
  }
}

void TrayTimerWake::stop() {
  {
    // This lock ends before the join: the thread needs the same mutex to see the flag. The flag
    // does not cut a running sleep short, so the join may wait for that to finish.
    std::lock_guard lock(pair->mu);
    pair->stopped = true;
    pair->cv.notify_all();
  }
  std::lock_guard lock(thread_mu);
  // A joined thread is no longer joinable, which makes a second call harmless; the id check keeps
  // the thread from joining itself.
  if (thread.joinable() && thread.get_id() != std::this_thread::get_id()) thread.join();
}

void stop_tray_timer(shell::App& app) {
  if (auto wake = app.states().try_get<TrayTimerWake>()) wake->stop();
}

}  // namespace vantor::tray
