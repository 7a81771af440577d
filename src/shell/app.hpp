// The application shell over the web views: main loop, windows by label, events, IPC, menus,
// tray, dialogs and plugins. One interface, two backends (gtk for the program, headless for
// tests). Public methods are thread-safe unless marked "main thread".
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/blocking_pool.hpp"
#include "core/clock.hpp"
#include "core/paths.hpp"
#include "core/result.hpp"
#include "core/states.hpp"
#include "shell/assets.hpp"
#include "shell/capability.hpp"
#include "shell/responder.hpp"
#include "shell/types.hpp"
#include "shell/window.hpp"

namespace vantor::shell {

class App;

struct Rgba {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4, row-major RGBA
};

// What the program tells the shell about itself (identity, windows, capability, plugins).
struct AppConfig {
  std::string identifier = kAppIdentifier;
  std::string product_name = "Vantor";
  std::string version = "0.1.0";
  std::vector<WindowOptions> windows;  // created when the loop is ready
  std::vector<std::string> deep_link_schemes;
  Capability capability;
  Json plugins = Json::object();  // per-plugin settings (updater endpoints and key, ...)
  std::filesystem::path sidecar;  // the capture helper, beside the executable
  const EmbeddedAssetTable* assets = nullptr;  // the pages; static, never owned
  Rgba default_icon;                           // for every window without an icon of its own
  // Remote origins ("scheme://host[:port]") whose pages a window may show in a sub-frame, never
  // in its top frame; they call no command (not our origin).
  std::vector<std::string> frame_origins;
};

// What a message or file dialog asks for.
struct DialogRequest {
  enum class Kind { Message, Open, Save } kind = Kind::Message;
  std::string title;
  std::string message;  // Message
  std::string level;    // Message: "info", "warning", "error"
  std::string buttons;  // Message: "Ok", "OkCancel", "YesNo"
  std::optional<std::filesystem::path> default_path;
  bool directory = false;                                                 // Open
  bool multiple = false;                                                  // Open
  std::vector<std::pair<std::string, std::vector<std::string>>> filters;  // name, extensions
};

// Message: Json bool (confirmed); Open: path string, array of them, or null; Save: path or null.
using DialogAnswer = Json;

struct MenuItem {
  std::string id;  // "" for a separator
  std::string text;
  std::string accelerator;  // "Ctrl+Q"
  bool enabled = true;
  std::vector<MenuItem> children;  // non-empty: a submenu
  static MenuItem separator() { return {}; }
};

struct TrayEvent {
  enum class Kind { Click, DoubleClick, Enter, Move, Leave } kind = Kind::Click;
  enum class Button { Left, Right, Middle } button = Button::Left;
  bool button_up = true;
  Point position;  // cursor, physical pixels
  Rect rect;       // the icon's rectangle, physical pixels
};

struct WindowEvent {
  enum class Kind { CloseRequested, Destroyed, Focused, Unfocused, Moved, Resized, ThemeChanged };
  Kind kind = Kind::CloseRequested;
  std::string label;
  bool dark = false;  // ThemeChanged
  // CloseRequested only: keep the window open.
  void prevent_close() { close_prevented = true; }
  bool close_prevented = false;
};

struct RunEvent {
  enum class Kind { Ready, ExitRequested, Exit } kind = Kind::Ready;
  std::optional<int> code;  // ExitRequested: the requested code (none: last window closed)
  void prevent_exit() { exit_prevented = true; }
  bool exit_prevented = false;
};

struct PageLoad {
  std::string label;
  std::string url;
  bool finished = true;
};

// A plugin is set up once, in registration order, when the app is built. Its set-up may end the
// process (single instance) through App::exit_process.
class Plugin {
 public:
  virtual ~Plugin() = default;
  virtual std::string name() const = 0;
  virtual Status setup(App& app) = 0;
};

using InvokeHandler = std::function<bool(App&, InvokeRequest, Responder)>;
using SetupHandler = std::function<Status(App&)>;
using PageLoadHandler = std::function<void(App&, const PageLoad&)>;
using MenuHandler = std::function<void(App&, const std::string& id)>;
using WindowEventHandler = std::function<void(App&, WindowEvent&)>;
using RunEventHandler = std::function<void(App&, RunEvent&)>;
using TrayHandler = std::function<void(App&, const std::string& tray_id, const TrayEvent&)>;
using EventListener = std::function<void(const Json& payload)>;
// A plugin command body ("plugin:<group>|<command>"), called on the main thread after the
// capability allowed it; it answers through the responder, now or later from any thread.
using PluginCommand = std::function<void(App&, const InvokeRequest&, Responder)>;
using ListenerId = uint64_t;

// Everything an application installs before it is built.
struct Handlers {
  InvokeHandler invoke;
  SetupHandler setup;
  PageLoadHandler page_load;
  MenuHandler menu;
  WindowEventHandler window_event;
  TrayHandler tray;
};

class App {
 public:
  virtual ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // --- assembly (before build) ---
  void add_plugin(std::unique_ptr<Plugin> plugin);
  std::vector<std::string> plugin_names() const;
  void set_handlers(Handlers h);
  // Sets the plugins up in registration order; stops at the first failure.
  Status build(AppConfig config);
  // Runs the loop on the calling thread (which becomes the main thread) until exit; answers the
  // exit code. Ready is reported to the handler, then the configured windows are created and the
  // setup handler runs.
  int run(RunEventHandler on_run_event);

  // --- context ---
  const AppConfig& config() const { return config_; }
  StateRegistry& states() { return states_; }
  BlockingPool& pool() { return *pool_; }
  std::shared_ptr<const Clock> clock() const { return clock_; }
  const AppPaths& paths() const { return paths_; }
  const std::vector<std::string>& args() const { return args_; }
  Clock::Steady launch_instant() const { return launch_instant_; }

  // --- main thread ---
  // Queues a step for the main thread; false when the loop no longer runs.
  bool run_on_main(std::function<void()> step);
  bool is_main_thread() const;

  // --- exit ---
  // Asks to end the loop; the run-event handler may prevent it.
  void request_exit(int code);
  // Ends the loop at once with the code (exit clean-up, no run-event veto).
  void exit(int code);
  // Ends this process and starts the same executable with the same arguments.
  void restart();
  // Ends the process at once (a second instance, unrecoverable start-up failures).
  [[noreturn]] void exit_process(int code);

  // --- windows (main thread) ---
  std::shared_ptr<Window> get_window(const std::string& label);
  Result<std::shared_ptr<Window>> create_window(const WindowOptions& options);
  std::vector<std::string> window_labels() const;
  // Whether the OS theme prefers dark.
  Result<bool> system_prefers_dark() const { return do_system_prefers_dark(); }

  // --- events (any thread, non-blocking) ---
  // To every window and to in-program listeners.
  Status emit(const std::string& event, const Json& payload);
  // To one window (and to in-program listeners).
  Status emit_to(const std::string& label, const std::string& event, const Json& payload);
  ListenerId listen(const std::string& event, EventListener listener);
  void unlisten(ListenerId id);
  // An event a page emitted: reaches the in-program listeners and the windows (all, or one).
  void page_emitted(const std::string& from_label, const std::string& event, const Json& payload,
                    const std::optional<std::string>& to_label);

  // --- IPC (backend → program) ---
  // Checks the caller; plugin commands are checked against the capability and run by their
  // body, the others go to the invoke handler ("Command X not found" when it does not take one).
  void dispatch_invoke(InvokeRequest request, Responder responder);
  // Adds or replaces a plugin command body (before run).
  void add_plugin_command(const std::string& key, PluginCommand body);
  bool has_plugin_command(const std::string& key) const;

  // --- desktop services the plugin commands use ---
  // Blocking; call from the pool.
  Result<DialogAnswer> show_dialog(const DialogRequest& request) { return do_show_dialog(request); }
  // Any thread; a desktop notification. A click on it reaches the pages as the event
  // "notification://action-performed" with {"extra": extra}.
  Status notify(const std::string& title, const std::string& body, const Json& extra = nullptr) {
    return do_notify(title, body, extra);
  }
  // Main thread.
  Status toggle_devtools(const std::string& label) { return do_toggle_devtools(label); }

  // --- menus, tray, opener, dialogs (main thread unless noted) ---
  Status set_window_menu(const std::string& label, const std::vector<MenuItem>& menu);
  Status create_tray(const std::string& id, const Rgba& image, const std::string& tooltip);
  Status set_tray_tooltip(const std::string& id, const std::string& tooltip);
  Status set_tray_image(const std::string& id, const Rgba& image);
  // Any thread; http, https, mailto and webcal only.
  Status open_url(const std::string& url);
  // Any thread; opens a file manager on the folder holding path, with path selected.
  Status reveal_path(const std::filesystem::path& path);
  // Blocking; call from the pool. Nothing when the user cancelled.
  Result<std::optional<std::filesystem::path>> pick_folder(const std::string& title);

  // Called by backends.
  void handle_window_event(WindowEvent& ev);
  void handle_page_load(const PageLoad& load);
  void handle_menu(const std::string& id);
  void handle_tray(const std::string& tray_id, const TrayEvent& ev);

 protected:
  App(std::vector<std::string> args, AppPaths paths, std::shared_ptr<const Clock> clock,
      Clock::Steady launch_instant);

  virtual int do_run_loop() = 0;
  virtual bool do_post(std::function<void()> step) = 0;
  virtual bool do_is_main_thread() const = 0;
  virtual void do_quit_loop(int code) = 0;
  virtual void do_restart() = 0;
  virtual Result<std::shared_ptr<Window>> do_create_window(const WindowOptions& options) = 0;
  virtual std::shared_ptr<Window> do_get_window(const std::string& label) = 0;
  virtual std::vector<std::string> do_window_labels() const = 0;
  virtual void do_deliver_event(const std::optional<std::string>& label, const std::string& event,
                                const Json& payload) = 0;
  // An event a page emitted; backends that tell pages the sender override it.
  virtual void do_deliver_page_event(const std::optional<std::string>& label,
                                     const std::string& event, const Json& payload,
                                     const std::string& source) {
    (void)source;
    do_deliver_event(label, event, payload);
  }
  virtual Result<bool> do_system_prefers_dark() const = 0;
  virtual Status do_set_window_menu(const std::string& label,
                                    const std::vector<MenuItem>& menu) = 0;
  virtual Status do_create_tray(const std::string& id, const Rgba& image,
                                const std::string& tooltip) = 0;
  virtual Status do_set_tray_tooltip(const std::string& id, const std::string& tooltip) = 0;
  virtual Status do_set_tray_image(const std::string& id, const Rgba& image) = 0;
  virtual Status do_open_url(const std::string& url) = 0;
  virtual Status do_reveal_path(const std::filesystem::path& path) = 0;
  virtual Result<std::optional<std::filesystem::path>> do_pick_folder(const std::string& title) = 0;
  // Services a backend may lack: they answer "unsupported" unless overridden.
  virtual Result<DialogAnswer> do_show_dialog(const DialogRequest& request);
  virtual Status do_notify(const std::string& title, const std::string& body, const Json& extra);
  virtual Status do_toggle_devtools(const std::string& label);

  // Whether an IPC caller is one of ours: top frame, our origin, a window we know.
  bool caller_is_trusted(const InvokeRequest& r);

 private:
  void deliver_to_listeners(const std::string& event, const Json& payload);

  std::vector<std::string> args_;
  AppPaths paths_;
  std::shared_ptr<const Clock> clock_;
  Clock::Steady launch_instant_;
  std::shared_ptr<BlockingPool> pool_;
  StateRegistry states_;
  AppConfig config_;
  std::vector<std::unique_ptr<Plugin>> plugins_;
  std::map<std::string, PluginCommand> plugin_commands_;
  Handlers handlers_;
  RunEventHandler on_run_event_;
  std::atomic<bool> loop_ended_{false};
  std::atomic<bool> built_{false};

  mutable std::mutex listeners_mu_;
  std::map<ListenerId, std::pair<std::string, EventListener>> listeners_;
  ListenerId next_listener_ = 1;
};

// Event names: letters, digits, '-', '/', ':' and '_'.
bool valid_event_name(const std::string& name);

// The answer of a capability command this platform cannot serve.
std::string unsupported(const std::string& key);

// The shell's own plugin commands (app, event, window, webview, os, path, opener, dialog, fs,
// resources, notification, process, autostart, updater); App registers them when built.
void register_builtin_plugin_commands(App& app);

}  // namespace vantor::shell
