/*
 * Builds, places, shows and closes the recording widget. Each successful build raises a shared
 * generation counter, and work queued for the main thread carries the generation it was meant for,
 * so a late close leaves a newer widget alone. The same number ties a hover loop to its window.
 */
#include "widget/widget_ops.hpp"

#include "perf_telemetry/perf_flags.hpp"
#include "surface/surface_window.hpp"
#include "vaxo_chat/chat_window.hpp"
#include "widget/generation.hpp"
#include "widget/hover.hpp"

namespace vantor::widget {
namespace {

WidgetGeneration& gen(shell::App& app) {
  return app.states().get<WidgetGeneration>();
}

std::optional<OverlayGeometry> read_overlay(shell::App& app) {
  auto overlay = app.get_window("overlay");
  if (!overlay) return std::nullopt;
  auto monitor = overlay->current_monitor();
  auto p = overlay->outer_position();
  auto size = overlay->outer_size();
  if (!monitor || !p || !size) return std::nullopt;
  return OverlayGeometry{monitor->scale, *p, size->width};
}

}  // namespace

std::optional<shell::Point> overlay_place(const OverlayGeometry& o) {
  if (o.scale <= 0) return std::nullopt;
  // Aligns the right edges: at scale 2, an overlay at x 1000 and 800 wide ends at 900 logical, so
  // the widget starts at 668.
  return shell::Point{(o.position.x + o.width) / o.scale - kWidgetWidth, o.position.y / o.scale};
}

std::optional<shell::Point> monitor_place(const std::optional<shell::Monitor>& primary) {
  if (!primary || primary->scale <= 0) return std::nullopt;
  const double s = primary->scale;
  // The primary monitor need not sit at the origin of the desktop.
  return shell::Point{primary->frame.x / s + primary->frame.width / s - kWidgetWidth - 4,
                      primary->frame.y / s + 20};
}

uint64_t current_generation(shell::App& app) {
  return gen(app).current.load();
}

void build_widget_window(shell::App& app) {
  const bool light = perf_telemetry::perf_flag(perf_telemetry::PerfFlag::LightWidget);
  auto created = app.create_window(surface::surface_window(
      kWidgetLabel, light ? "/widget-lite/" : "/widget/", "Vantor", {kWidgetWidth, kWidgetHeight},
      /*visible=*/true, /*focus=*/false));
  // A failed creation leaves the generation untouched and starts no loop.
  if (!created) return;
  auto& w = **created;
  bool placed = false;
  if (auto overlay = read_overlay(app))
    if (auto p = overlay_place(*overlay)) placed = surface::set_logical_position(w, *p).ok();
  if (!placed) {
    auto primary = w.primary_monitor();
    std::optional<shell::Monitor> m;
    if (primary) m = *primary;
    if (auto p = monitor_place(m)) (void)surface::set_logical_position(w, *p);
  }
  // fetch_add returns the old value, hence the + 1. The number must be raised before the loop
  // starts, because the loop ends as soon as it finds a different one.
  const uint64_t g = gen(app).current.fetch_add(1) + 1;
  gen(app).last_closed.store(0);
  start_hover_loop(app, g);
}

void rebuild_widget_window(shell::App& app) {
  // A new recording always gets its widget: the old window must not hold the label.
  surface::retire_window(app, kWidgetLabel);
  build_widget_window(app);
}

void show_or_build_widget(shell::App& app) {
  if (auto w = app.get_window(kWidgetLabel)) {
    (void)w->show();
    return;
  }
  build_widget_window(app);
}

void raise_widget_on_main(shell::App& app) {
  (void)app.run_on_main([&app] { show_or_build_widget(app); });
}

void close_widget_once(shell::App& app, uint64_t g) {
  // For generation 3 the first exchange returns another value and closes the window; a repeat gets
  // 3 back and stops.
  if (gen(app).last_closed.exchange(g) == g) return;
  surface::close_if_open(app, kWidgetLabel);
}

void close_widget_if_current(shell::App& app, uint64_t g) {
  if (current_generation(app) != g) return;
  // The chat is closed even when the widget is already gone.
  if (app.get_window(kWidgetLabel)) close_widget_once(app, g);
  vaxo_chat::close_vaxo_chat_on_main(app);
}

void close_widget_on_hidden(shell::App& app, uint64_t generation) {
  (void)app.run_on_main([&app, generation] { close_widget_if_current(app, generation); });
}

void refresh_widget_window(shell::App& app) {
  // The generation is taken when the capture ends, not when the step runs: a recording started in
  // between has built a newer widget (and chat), which must stay open.
  close_widget_on_hidden(app, current_generation(app));
}

}  // namespace vantor::widget
