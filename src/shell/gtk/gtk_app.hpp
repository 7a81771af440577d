// The real backend: GTK 3 on X11 with one WebKitGTK web view per window. Pages come from the
// embedded asset table over the "app" scheme; IPC requests arrive over the "ipc" scheme.
#pragma once

#include <deque>
#include <map>
#include <thread>

#include "shell/app.hpp"

typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitURISchemeRequest WebKitURISchemeRequest;
typedef struct _GtkStatusIcon GtkStatusIcon;

namespace vantor::shell {

class GtkShellWindow;
class DesktopNotifications;

class GtkApp final : public App {
 public:
  // Forces the X11 backend and initialises GTK on the calling thread, which becomes the main
  // thread; stops the process with 1 when no display can be opened.
  GtkApp(std::vector<std::string> args, AppPaths paths, std::shared_ptr<const Clock> clock,
         Clock::Steady launch_instant);
  ~GtkApp() override;

  // Used by the windows and the scheme handlers (main thread).
  WebKitWebContext* web_context();
  void window_gone(const std::string& label);
  std::string label_of(WebKitWebView* view) const;
  void serve_page(WebKitURISchemeRequest* request);
  void serve_ipc(WebKitURISchemeRequest* request);
  // The tray icon with this id, or null (main thread); for looking at where a tray host put it.
  GtkStatusIcon* status_icon(const std::string& id) const;

 protected:
  int do_run_loop() override;
  bool do_post(std::function<void()> step) override;
  bool do_is_main_thread() const override;
  void do_quit_loop(int code) override;
  void do_restart() override;
  Result<std::shared_ptr<Window>> do_create_window(const WindowOptions& options) override;
  std::shared_ptr<Window> do_get_window(const std::string& label) override;
  std::vector<std::string> do_window_labels() const override;
  void do_deliver_event(const std::optional<std::string>& label, const std::string& event,
                        const Json& payload) override;
  void do_deliver_page_event(const std::optional<std::string>& label, const std::string& event,
                             const Json& payload, const std::string& source) override;
  Result<bool> do_system_prefers_dark() const override;
  Status do_set_window_menu(const std::string& label, const std::vector<MenuItem>& menu) override;
  Status do_create_tray(const std::string& id, const Rgba& image,
                        const std::string& tooltip) override;
  Status do_set_tray_tooltip(const std::string& id, const std::string& tooltip) override;
  Status do_set_tray_image(const std::string& id, const Rgba& image) override;
  Status do_open_url(const std::string& url) override;
  Status do_reveal_path(const std::filesystem::path& path) override;
  Result<std::optional<std::filesystem::path>> do_pick_folder(const std::string& title) override;
  Result<DialogAnswer> do_show_dialog(const DialogRequest& request) override;
  Status do_notify(const std::string& title, const std::string& body, const Json& extra) override;
  Status do_toggle_devtools(const std::string& label) override;

 private:
  void drain();
  // Runs f on the main thread and waits for its result (from a pool thread only).
  template <class T>
  T on_main_wait(std::function<T()> f, T fallback);
  void shut_down_views();

  std::thread::id main_id_;
  std::mutex notifications_mu_;
  std::unique_ptr<DesktopNotifications> notifications_;
  std::mutex post_mu_;
  std::deque<std::function<void()>> queue_;
  bool drain_scheduled_ = false;
  int quit_code_ = 0;
  bool restart_ = false;
  bool looping_ = false;
  bool default_icon_set_ = false;

  WebKitWebContext* context_ = nullptr;
  std::map<std::string, std::shared_ptr<GtkShellWindow>> windows_;  // main thread
  std::map<std::string, GtkStatusIcon*> trays_;                     // main thread
};

}  // namespace vantor::shell
