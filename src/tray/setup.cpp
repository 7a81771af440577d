/*
 * Brings the tray up in a fixed order: shared states first, then the listeners that use them, the
 * panel warm-up on a pool worker, the icon, and finally the timer thread. A failure to make the
 * icon returns before that thread exists.
 */
#include "tray/setup.hpp"

#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <thread>

#include "tray/icon.hpp"
#include "tray/panel.hpp"
#include "tray/states.hpp"
#include "tray/status.hpp"
#include "tray/timer.hpp"

namespace vantor::tray {

Status setup_tray_and_listeners(shell::App& app) {
  auto& s = app.states();
  s.emplace<TrayPanelHiddenAt>();
  s.emplace<TrayReclaim>();
  s.emplace<TrayStatusState>();
  s.emplace<TrayTimerState>();

  app.listen("vantor-tray-panel-busy",
             [&app](const shell::Json& p) { on_tray_panel_busy(app, p); });
  app.listen("vantor-capture-event",
             [&app](const shell::Json& p) { on_capture_event_for_tray(app, p); });
  app.listen("vantor-recording-client",
             [&app](const shell::Json& p) { on_recording_client_for_tray(app, p); });

  s.emplace<TrayTimerWake>();
  auto& wake = s.get<TrayTimerWake>();

  (void)app.pool().spawn([&app] { warm_up_tray_panel(app); });

  // An image without pixels ends the setup here, before an icon is requested.
  auto image = tray_icon_image(false);
  if (image.pixels.empty()) return error("tray_image_invalid");
  if (auto made = app.create_tray(kTrayId, image, "Vantor"); !made) return made;

  // Must follow create_tray: apply_tray_tooltip does nothing while there is no icon.
  refresh_tray_tooltip(app);
  // A plain thread for the program's life: it must not hold a pool worker.
  try {
    // Same mutex that stop() holds while it joins, so the handle is not assigned and joined at
    // once.
    std::lock_guard lock(wake.thread_mu);
    wake.thread = std::thread(
        [&app, clock = app.clock(), pair = wake.pair] { run_tray_timer(app, clock, pair); });
  } catch (const std::system_error&) {
    std::fprintf(stderr, "failed to spawn thread\n");
    std::abort();
  }
  return {};
}

}  // namespace vantor::tray
