/*
 * Shows one reminder toast at a time: a show takes a token, queues the window's build on the main
 * thread and starts a pool task that sleeps and then tries to close it. The token in the shared
 * ToastTokens decides whether that close still applies, since a hide sets it to 0 and a newer show
 * overwrites it.
 */
#include "surface/toast.hpp"

#include <algorithm>

#include "surface/surface_window.hpp"

namespace vantor::surface {
namespace {

ToastTokens& tokens(shell::App& app) {
  app.states().emplace<ToastTokens>();
  return app.states().get<ToastTokens>();
}

void close_toast_on_main(shell::App& app) {
  (void)app.run_on_main([&app] { close_if_open(app, kToastLabel); });
}

}  // namespace

shell::Point toast_position(const shell::Rect& work_area, double scale) {
  const double w = work_area.width / scale;
  const double h = work_area.height / scale;
  // A 1920 x 1080 area at the origin with scale 1 gives x = (1920 - 560) / 2 = 680 and y = 1080 -
  // 220 - 12 = 848; the max keeps a toast larger than its area at the left or top edge.
  return {work_area.x / scale + std::max(0.0, (w - kToastWidth) / 2),
          work_area.y / scale + std::max(0.0, h - kToastHeight - 12)};
}

void build_privacy_toast_window(shell::App& app) {
  // The old toast must be gone before the new one takes its label.
  retire_window(app, kToastLabel);
  auto created = app.create_window(surface_window(kToastLabel, "/privacy-reminder-toast/", "Vantor",
                                                  {kToastWidth, kToastHeight},
                                                  /*visible=*/true, /*focus=*/false));
  if (!created) return;
  auto& w = **created;
  auto monitor = w.primary_monitor();
  // toast_position divides by the scale, so without a usable one the toast stays where it was
  // created.
  if (!monitor || monitor->scale <= 0) return;
  (void)set_logical_position(w, toast_position(monitor->work_area, monitor->scale));
}

uint64_t show_privacy_reminder_toast(shell::App& app) {
  auto& t = tokens(app);
  const uint64_t token = t.counter.fetch_add(1);
  t.current.store(token);
  (void)app.run_on_main([&app] { build_privacy_toast_window(app); });
  (void)app.pool().spawn([&app, token] {
    app.clock()->sleep_for(kToastAutoHide);
    toast_auto_hide(app, token);
  });
  return token;
}

void toast_auto_hide(shell::App& app, uint64_t token) {
  uint64_t expected = token;
  // Compare and clear are one atomic step, so an old timer cannot wipe the token of a show that
  // stores its own in between.
  if (tokens(app).current.compare_exchange_strong(expected, 0)) close_toast_on_main(app);
}

void hide_privacy_reminder_toast(shell::App& app) {
  tokens(app).current.store(0);
  close_toast_on_main(app);
}

Result<shell::Reply> show_privacy_reminder_toast_command(shell::CommandCall& call) {
  (void)show_privacy_reminder_toast(call.app);
  return shell::Reply{shell::Json(nullptr)};
}

Result<shell::Reply> hide_privacy_reminder_toast_command(shell::CommandCall& call) {
  hide_privacy_reminder_toast(call.app);
  return shell::Reply{shell::Json(nullptr)};
}

}  // namespace vantor::surface
