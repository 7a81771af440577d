// The test backend: windows are records, pages are test drivers, the main loop is a task queue.
#pragma once

#include <condition_variable>
#include <deque>
#include <future>
#include <thread>

#include "shell/app.hpp"

namespace vantor::shell {

class HeadlessApp;

class HeadlessWindow final : public Window {
 public:
  HeadlessWindow(HeadlessApp& app, WindowOptions options);

  // What happened to the window, for assertions.
  struct Record {
    bool visible = false;
    bool focused = false;
    bool destroyed = false;
    bool always_on_top = false;
    bool minimized = false;
    bool fullscreen = false;
    Point position;
    Size size;
    int shows = 0, hides = 0, focuses = 0, close_requests = 0, drags = 0, unminimizes = 0;
    std::vector<std::string> edits;
    std::optional<std::array<uint8_t, 4>> background;
  };
  Record record() const;
  bool destroyed() const;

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
  Status do_minimize() override;
  Status do_toggle_fullscreen() override;

 private:
  Status alive() const;
  HeadlessApp& app_;
  mutable std::mutex mu_;
  Record rec_;
};

class HeadlessApp final : public App {
 public:
  explicit HeadlessApp(std::vector<std::string> args = {"vantor"},
                       AppPaths paths = AppPaths::at("/nonexistent/com.vantor.desktop"),
                       std::shared_ptr<const Clock> clock = real_clock(),
                       std::optional<Clock::Steady> launch_instant = std::nullopt);
  ~HeadlessApp() override;

  // Runs queued main-thread steps on the calling thread until the queue is empty (tests that
  // do not run the loop). The caller counts as the main thread.
  void pump();
  // Runs the loop on a new thread (tests that need a live loop); stop() ends it.
  void start_loop_thread(RunEventHandler on_run_event = nullptr);
  int stop_loop_thread();

  // A page in window `label` invokes a command. The answer arrives through the future.
  std::future<InvokeAnswer> invoke(const std::string& label, const std::string& command,
                                   std::variant<Json, Bytes> payload = Json::object(),
                                   std::map<std::string, std::string> headers = {},
                                   std::string origin = kPageOrigin, bool top_frame = true);
  // Invokes and waits, pumping the main queue when no loop thread runs.
  InvokeAnswer invoke_wait(const std::string& label, const std::string& command,
                           std::variant<Json, Bytes> payload = Json::object(),
                           std::map<std::string, std::string> headers = {});

  struct Delivered {
    std::string label;
    std::string event;
    Json payload;
  };
  // Events that reached the pages of `label` (every window's when label is empty).
  std::vector<Delivered> delivered(const std::string& label = "") const;
  void clear_delivered();

  // Scripted surroundings.
  void set_monitors(std::vector<Monitor> monitors);  // the first is primary
  void set_cursor(Point p);
  void set_prefers_dark(Result<bool> dark);
  void set_pick_folder_answer(Result<std::optional<std::filesystem::path>> a);
  // What the open and save dialogs answer (null: the user cancelled).
  void set_dialog_answer(Json a);
  std::vector<std::string> opened_urls() const;
  std::vector<std::filesystem::path> revealed_paths() const;
  std::map<std::string, std::vector<MenuItem>> menus() const;
  struct Tray {
    Rgba image;
    std::string tooltip;
  };
  std::optional<Tray> tray(const std::string& id) const;
  bool restart_requested() const { return restart_requested_; }
  std::optional<int> quit_code() const;

  Monitor monitor_at(Point p) const;
  Monitor primary() const;
  Point cursor() const;
  void window_destroyed(const std::string& label);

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

 private:
  mutable std::mutex mu_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> queue_;
  std::optional<int> quit_code_;
  bool looping_ = false;
  std::thread::id main_id_;
  std::thread loop_thread_;
  std::promise<int> loop_result_;

  std::map<std::string, std::shared_ptr<HeadlessWindow>> windows_;
  std::vector<Delivered> delivered_;
  std::vector<Monitor> monitors_;
  Point cursor_;
  Result<bool> prefers_dark_ = false;
  Json dialog_answer_ = nullptr;
  Result<std::optional<std::filesystem::path>> pick_answer_ =
      std::optional<std::filesystem::path>{};
  std::vector<std::string> opened_;
  std::vector<std::filesystem::path> revealed_;
  std::map<std::string, std::vector<MenuItem>> menus_;
  std::map<std::string, Tray> trays_;
  std::atomic<bool> restart_requested_{false};
};

}  // namespace vantor::shell
