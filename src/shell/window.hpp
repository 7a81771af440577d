// A window with one web view. Operations must run on the main thread (App::run_on_main);
// each returns a value, never throws.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/result.hpp"
#include "shell/types.hpp"

namespace vantor::shell {

struct WindowState {
  bool focused = false;
  bool maximized = false;
  bool minimized = false;
  bool fullscreen = false;
};

class Window {
 public:
  virtual ~Window() = default;
  const std::string& label() const { return label_; }

  Status show() { return do_show(); }
  Status hide() { return do_hide(); }
  // Asks the window to close; the window-event handler may prevent it.
  Status close() { return do_close(); }
  // Destroys the window at once, without a close request.
  Status destroy() { return do_destroy(); }
  Status set_focus() { return do_set_focus(); }
  Status unminimize() { return do_unminimize(); }
  Result<bool> is_visible() const { return do_is_visible(); }
  Result<Point> outer_position() const { return do_outer_position(); }
  Result<Size> outer_size() const { return do_outer_size(); }
  Status set_position(Point p) { return do_set_position(p); }
  Status set_size(Size s) { return do_set_size(s); }
  Status set_always_on_top(bool on) { return do_set_always_on_top(on); }
  Status set_background_color(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return do_set_background_color(r, g, b, a);
  }
  // The monitor holding the window, and the primary monitor.
  Result<Monitor> current_monitor() const { return do_current_monitor(); }
  Result<Monitor> primary_monitor() const { return do_primary_monitor(); }
  Result<Point> cursor_position() const { return do_cursor_position(); }
  Status start_dragging() { return do_start_dragging(); }
  // Runs an editing command in the web view ("Copy", "Paste", "SelectAll", ...).
  Status web_edit(const std::string& command) { return do_web_edit(command); }
  Status minimize() { return do_minimize(); }
  Status toggle_fullscreen() { return do_toggle_fullscreen(); }
  const WindowOptions& options() const { return options_; }

  // Queries and actions a backend may lack (they answer "unsupported" unless overridden).
  Result<WindowState> state() const { return do_state(); }
  Result<Point> inner_position() const { return do_inner_position(); }
  Result<Size> inner_size() const { return do_inner_size(); }
  Status toggle_maximize() { return do_toggle_maximize(); }
  Result<std::vector<Monitor>> available_monitors() const { return do_available_monitors(); }
  Result<std::string> title() const { return do_title(); }

 protected:
  Window(std::string label, WindowOptions options)
      : label_(std::move(label)), options_(std::move(options)) {}
  virtual Status do_show() = 0;
  virtual Status do_hide() = 0;
  virtual Status do_close() = 0;
  virtual Status do_destroy() = 0;
  virtual Status do_set_focus() = 0;
  virtual Status do_unminimize() = 0;
  virtual Result<bool> do_is_visible() const = 0;
  virtual Result<Point> do_outer_position() const = 0;
  virtual Result<Size> do_outer_size() const = 0;
  virtual Status do_set_position(Point p) = 0;
  virtual Status do_set_size(Size s) = 0;
  virtual Status do_set_always_on_top(bool on) = 0;
  virtual Status do_set_background_color(uint8_t r, uint8_t g, uint8_t b, uint8_t a) = 0;
  virtual Result<Monitor> do_current_monitor() const = 0;
  virtual Result<Monitor> do_primary_monitor() const = 0;
  virtual Result<Point> do_cursor_position() const = 0;
  virtual Status do_start_dragging() = 0;
  virtual Status do_web_edit(const std::string& command) = 0;
  // Backends without these answer "unsupported".
  virtual Status do_minimize() { return error("unsupported"); }
  virtual Status do_toggle_fullscreen() { return error("unsupported"); }
  virtual Result<WindowState> do_state() const { return error("unsupported"); }
  virtual Result<Point> do_inner_position() const { return do_outer_position(); }
  virtual Result<Size> do_inner_size() const { return do_outer_size(); }
  virtual Status do_toggle_maximize() { return error("unsupported"); }
  virtual Result<std::vector<Monitor>> do_available_monitors() const {
    auto m = do_primary_monitor();
    if (!m) return m.error();
    return std::vector<Monitor>{*m};
  }
  virtual Result<std::string> do_title() const { return options_.title; }

  std::string label_;
  WindowOptions options_;
};

}  // namespace vantor::shell
