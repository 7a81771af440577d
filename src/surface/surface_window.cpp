#include "surface/surface_window.hpp"

namespace vantor::surface {

shell::WindowOptions surface_window(std::string label, std::string url, std::string title,
                                    shell::Size size, bool visible, bool focus) {
  auto o = shell::window_options(std::move(label));
  o.url = std::move(url);
  o.title = std::move(title);
  o.size = size;
  o.decorations = false;
  o.shadow = false;
  o.transparent = true;
  o.always_on_top = true;
  o.skip_taskbar = true;
  o.resizable = false;
  // The window manager's close and minimize (Alt+F4 mid-recording) must not take a surface
  // away; the program closes them itself.
  o.minimizable = false;
  o.closable = false;
  o.accepts_first_click = true;
  o.visible = visible;
  o.focus = focus;
  o.visible_on_all_workspaces = true;
  return o;
}

double window_scale(const shell::Window& w) {
  auto m = w.current_monitor();
  if (!m) return 1.0;
  return m->scale;
}

Status set_logical_position(shell::Window& w, shell::Point logical) {
  const double s = window_scale(w);
  return w.set_position({logical.x * s, logical.y * s});
}

void retire_window(shell::App& app, const std::string& label) {
  auto w = app.get_window(label);
  if (!w) return;
  (void)w->close();
  // A backend may finish the close later; the label must be free now.
  if (auto still = app.get_window(label)) (void)still->destroy();
}

void close_if_open(shell::App& app, const std::string& label) {
  if (auto w = app.get_window(label)) (void)w->close();
}

}  // namespace vantor::surface
