// One top-level GTK window holding one web view.
#pragma once

#include <cstdint>
#include <optional>

#include "shell/app.hpp"

typedef struct _GtkWidget GtkWidget;
typedef struct _WebKitWebView WebKitWebView;

namespace vantor::shell {

class GtkApp;

class GtkShellWindow final : public Window {
 public:
  GtkShellWindow(GtkApp& app, WindowOptions options);
  ~GtkShellWindow() override;

  // Builds the window and its view and starts loading the page.
  Status build();
  WebKitWebView* view() const { return view_; }
  GtkWidget* widget() const { return win_; }
  bool alive() const { return win_ != nullptr; }
  void set_menu(GtkWidget* menubar);
  // The close path of both the frame's button and close(): ask, then destroy unless prevented.
  void request_close();
  // GTK's destroy signal.
  void on_destroyed();
  // A pointer button went down on, or came up from, the page (screen pixels of GTK).
  struct Press {
    int x_root = 0;
    int y_root = 0;
    unsigned button = 0;
    uint32_t time = 0;
  };
  void on_press(Press p) { press_ = p; }
  void on_release() { press_.reset(); }

 protected:
  Status do_show() override;
  Status do_hide() override;
  Status do_close() override;
  Status do_destroy() override;
  Status do_set_focus() override;
  Status do_unminimize() override;
  Result<bool> do_is_visible() const override;
  Result<Point> do_outer_position() const override;
  Result<Size> do_outer_size() const override;
  Status do_set_position(Point p) override;
  Status do_set_size(Size s) override;
  Status do_set_always_on_top(bool on) override;
  Status do_set_background_color(uint8_t r, uint8_t g, uint8_t b, uint8_t a) override;
  Result<Monitor> do_current_monitor() const override;
  Result<Monitor> do_primary_monitor() const override;
  Result<Point> do_cursor_position() const override;
  Status do_start_dragging() override;
  Status do_web_edit(const std::string& command) override;
  Result<WindowState> do_state() const override;
  Result<Point> do_inner_position() const override;
  Result<Size> do_inner_size() const override;
  Status do_toggle_maximize() override;
  Result<std::vector<Monitor>> do_available_monitors() const override;
  Result<std::string> do_title() const override;

 private:
  Status gone() const;
  double scale() const;
  // The outer frame in GTK's logical pixels: as drawn once shown, else as last asked for.
  Rect frame() const;

  GtkApp& app_;
  GtkWidget* win_ = nullptr;
  GtkWidget* box_ = nullptr;
  GtkWidget* menubar_ = nullptr;
  WebKitWebView* view_ = nullptr;
  // The button still held on the page, if any: a drag the page asks for starts from it.
  std::optional<Press> press_;
};

// The script injected at document start into every page of a window.
std::string bridge_script(const std::string& label);

}  // namespace vantor::shell
