/*
 * Toggles a small panel window at the tray icon and, in low-memory mode, destroys it once it has
 * stayed hidden for a while. Releasing the left button on the icon builds or reuses the window,
 * places it from the last stored icon rectangle and shows it; a loss of focus or another click
 * hides it. Hiding schedules a reclaim under a fresh token and showing cancels it, so a late timer
 * finds its token outdated. The rectangle, the hide time and the tokens are shared states, each
 * read and written under its own mutex.
 */
#include "tray/panel.hpp"

#include "surface/surface_window.hpp"
#include "tray/low_memory.hpp"
#include "tray/states.hpp"

namespace vantor::tray {
namespace {

TrayRect& tray_rect(shell::App& app) {
  app.states().emplace<TrayRect>();
  return app.states().get<TrayRect>();
}

void set_busy(shell::App& app, bool busy) {
  if (auto st = app.states().try_get<TrayStatusState>()) st->panel_busy.store(busy);
}

bool busy(shell::App& app) {
  auto st = app.states().try_get<TrayStatusState>();
  return st && st->panel_busy.load();
}

}  // namespace

shell::Point panel_position(const shell::Rect& tray, shell::Size panel) {
  const int64_t tx = int64_t(tray.x), ty = int64_t(tray.y);
  const int64_t tw = int64_t(tray.width), th = int64_t(tray.height);
  const int64_t pw = int64_t(panel.width), ph = int64_t(panel.height);
  const int64_t x = tx + tw / 2 - pw / 2;
  // Above the icon if there is room, else below. An icon 24 x 24 at (1000, 1040) and a panel 300 x
  // 400 give x = 1000 + 12 - 150 = 862 and y = 640; with the icon at y = 0 the result is -400, so
  // y becomes 24.
  int64_t y = ty - ph;
  if (y < 0) y = ty + th;
  return {double(x), double(y)};
}

Result<std::shared_ptr<shell::Window>> build_tray_panel_window(shell::App& app) {
  // An existing window comes back with any pending reclaim still in force; the click handler
  // cancels that itself before showing.
  if (auto w = app.get_window(kPanelLabel)) return w;
  auto created = app.create_window(surface::surface_window(
      kPanelLabel, "/tray/", "Vantor", {kPanelWidth, kPanelHeight}, /*visible=*/false,
      /*focus=*/true));
  if (!created) return created.error();
  // A busy mark left from an earlier panel would keep putting off the reclaim of this one.
  set_busy(app, false);
  cancel_tray_reclaim(app);
  return *created;
}

void on_tray_panel_window_event(shell::App& app, const shell::WindowEvent& event) {
  if (event.label != kPanelLabel || event.kind != shell::WindowEvent::Kind::Unfocused) return;
  if (auto w = app.get_window(kPanelLabel)) (void)w->hide();
  if (auto h = app.states().try_get<TrayPanelHiddenAt>()) {
    std::lock_guard lock(h->mu);
    h->at = app.clock()->now();
  }
  schedule_tray_reclaim(app);
}

void on_tray_icon_event(shell::App& app, const shell::TrayEvent& event) {
  using Kind = shell::TrayEvent::Kind;
  // The rectangle is refreshed by events that do not open the panel too, so a later click has a
  // recent place.
  if (event.kind != Kind::DoubleClick) {
    auto& r = tray_rect(app);
    std::lock_guard lock(r.mu);
    r.rect = event.rect;
  }
  if (event.kind != Kind::Click || event.button != shell::TrayEvent::Button::Left ||
      !event.button_up)
    return;
  auto built = build_tray_panel_window(app);
  if (!built) return;
  auto panel = *built;
  auto visible = panel->is_visible();
  // A failed query counts as hidden, so the click goes on to show the panel.
  if (visible.ok() && *visible) {
    (void)panel->hide();
    schedule_tray_reclaim(app);
    return;
  }
  if (auto h = app.states().try_get<TrayPanelHiddenAt>()) {
    std::lock_guard lock(h->mu);
    // The click that took the focus from the open panel (and so hid it) must not reopen it.
    if (h->at && app.clock()->now() - *h->at < kRefocusGuard) return;
  }
  cancel_tray_reclaim(app);
  std::optional<shell::Rect> rect;
  {
    // Copied out so that the lock is not held during the window calls below.
    auto& r = tray_rect(app);
    std::lock_guard lock(r.mu);
    rect = r.rect;
  }
  auto outer = panel->outer_size();
  if (rect && outer) {
    const double s = surface::window_scale(*panel);
    auto p = panel_position(*rect, *outer);
    // set_logical_position multiplies by the window's scale again, so dividing first lands on the
    // physical pixels computed above.
    if (s > 0) (void)surface::set_logical_position(*panel, {p.x / s, p.y / s});
  }
  (void)panel->show();
  (void)panel->set_focus();
}

void warm_up_tray_panel(shell::App& app) {
  // Sleeps on the calling thread, so calling this on the main thread would freeze the windows.
  app.clock()->sleep_for(kWarmUpDelay);
  if (low_memory_mode(app)) return;
  (void)app.run_on_main([&app] { (void)build_tray_panel_window(app); });
}

void schedule_tray_reclaim(shell::App& app) {
  if (!low_memory_mode(app)) return;
  auto r = app.states().try_get<TrayReclaim>();
  if (!r) return;
  uint64_t token;
  {
    std::lock_guard lock(r->mu);
    // Replaces an earlier pending token: after two hides in a row only the second timer can still
    // reclaim.
    token = ++r->counter;
    r->pending = token;
  }
  (void)app.pool().spawn([&app, token] {
    app.clock()->sleep_for(kReclaimDelay);
    (void)app.run_on_main([&app, token] { reclaim_tray_panel(app, token); });
  });
}

void cancel_tray_reclaim(shell::App& app) {
  auto r = app.states().try_get<TrayReclaim>();
  if (!r) return;
  std::lock_guard lock(r->mu);
  ++r->counter;
  r->pending.reset();
}

void reclaim_tray_panel(shell::App& app, uint64_t token) {
  auto r = app.states().try_get<TrayReclaim>();
  if (!r) return;
  {
    // The lock must end with this block, because schedule_tray_reclaim below takes the same mutex.
    std::lock_guard lock(r->mu);
    if (r->pending != token) return;
    r->pending.reset();
  }
  auto panel = app.get_window(kPanelLabel);
  if (panel) {
    auto visible = panel->is_visible();
    // A panel that is visible, or cannot say, is kept; its next hide schedules a new reclaim.
    if (!visible.ok() || *visible) return;
  }
  if (!low_memory_mode(app) || !panel) return;
  if (busy(app)) {
    // A busy panel gets another full delay under a new token.
    schedule_tray_reclaim(app);
    return;
  }
  set_busy(app, false);
  (void)panel->destroy();
}

}  // namespace vantor::tray
