/*
 * Carries the backend-independent half of the application shell: public calls are checked, routed
 * or queued here, and platform work goes to the do_* virtuals a backend supplies. Assembly comes
 * first (plugins and handlers, then build); run then posts the start-up step and blocks in the
 * loop. Exit requests travel through run_on_main, which refuses steps once loop_ended_ is set.
 * Events go to windows through the backend and to in-program listeners through a mutex-guarded
 * map. IPC calls pass a caller check, then branch to a plugin command under the capability or to
 * the application's invoke handler.
 */
#include "shell/app.hpp"

#include <unistd.h>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace vantor::shell {

bool valid_event_name(const std::string& name) {
  if (name.empty()) return false;
  // The unsigned char matters: std::isalnum is undefined for negative values, which a plain char
  // may hold for a non-ASCII byte.
  for (unsigned char c : name)
    if (!(std::isalnum(c) || c == '-' || c == '/' || c == ':' || c == '_')) return false;
  return true;
}

App::App(std::vector<std::string> args, AppPaths paths, std::shared_ptr<const Clock> clock,
         Clock::Steady launch_instant)
    : args_(std::move(args)),
      paths_(std::move(paths)),
      clock_(std::move(clock)),
      launch_instant_(launch_instant),
      pool_(std::make_shared<BlockingPool>()) {}

App::~App() = default;

// Takes ownership. build iterates over this vector while it calls setup, so a plugin's setup must
// not add plugins: growth would invalidate that loop.
void App::add_plugin(std::unique_ptr<Plugin> plugin) {
  plugins_.push_back(std::move(plugin));
}

std::vector<std::string> App::plugin_names() const {
  std::vector<std::string> out;
  for (const auto& p : plugins_) out.push_back(p->name());
  return out;
}

void App::set_handlers(Handlers h) {
  handlers_ = std::move(h);
}

Status App::build(AppConfig config) {
  // The config is stored and the built-in commands are registered before the first setup, so a
  // plugin can read config() and replace a built-in command by its key.
  config_ = std::move(config);
  register_builtin_plugin_commands(*this);
  for (auto& p : plugins_) {
    auto st = p->setup(*this);
    if (!st) return error(p->name() + ": " + st.code());
  }
  built_ = true;
  return {};
}

int App::run(RunEventHandler on_run_event) {
  on_run_event_ = std::move(on_run_event);
  // Posted before do_run_loop so that the windows and the setup handler run inside the loop, on
  // the main thread.
  do_post([this] {
    RunEvent ready;
    ready.kind = RunEvent::Kind::Ready;
    if (on_run_event_) on_run_event_(*this, ready);
    for (const auto& w : config_.windows) {
      auto created = do_create_window(w);
      // A window that fails is reported and skipped; the later windows and the setup handler still
      // run.
      if (!created)
        std::fprintf(stderr, "window %s: %s\n", w.label.c_str(), created.code().c_str());
    }
    if (handlers_.setup) {
      auto st = handlers_.setup(*this);
      if (!st) {
        std::fprintf(stderr, "error while running the application: %s\n", st.code().c_str());
        // Quits directly with 101, so the run-event handler sees neither ExitRequested nor Exit on
        // this path.
        do_quit_loop(101);
      }
    }
  });
  int code = do_run_loop();
  // From here on run_on_main answers false, and the exit calls end the process instead of queueing
  // a step for a finished loop.
  loop_ended_ = true;
  return code;
}

bool App::run_on_main(std::function<void()> step) {
  if (loop_ended_) return false;
  return do_post(std::move(step));
}

bool App::is_main_thread() const {
  return do_is_main_thread();
}

void App::request_exit(int code) {
  bool posted = run_on_main([this, code] {
    RunEvent ev;
    ev.kind = RunEvent::Kind::ExitRequested;
    ev.code = code;
    if (on_run_event_) on_run_event_(*this, ev);
    // The handler received ev by reference, so its prevent_exit shows here. A veto leaves the loop
    // running, and no Exit event follows.
    if (ev.exit_prevented) return;
    RunEvent ex;
    ex.kind = RunEvent::Kind::Exit;
    ex.code = code;
    if (on_run_event_) on_run_event_(*this, ex);
    do_quit_loop(code);
  });
  // With no loop left to quit, the process ends here without either event.
  if (!posted) exit_process(code);
}

// Takes the path of request_exit without the ExitRequested event. The Exit event's exit_prevented
// flag is not read, so a handler cannot stop this.
void App::exit(int code) {
  bool posted = run_on_main([this, code] {
    RunEvent ex;
    ex.kind = RunEvent::Kind::Exit;
    ex.code = code;
    if (on_run_event_) on_run_event_(*this, ex);
    do_quit_loop(code);
  });
  if (!posted) exit_process(code);
}

void App::restart() {
  do_restart();
}

void App::exit_process(int code) {
  // std::_Exit runs no destructors or atexit handlers and may leave stdio buffers unwritten, so
  // both streams are flushed by hand first.
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(code);
}

std::shared_ptr<Window> App::get_window(const std::string& label) {
  return do_get_window(label);
}

Result<std::shared_ptr<Window>> App::create_window(const WindowOptions& options) {
  return do_create_window(options);
}

std::vector<std::string> App::window_labels() const {
  return do_window_labels();
}

// The status covers only the event name, since delivery to windows returns nothing. Listeners run
// on the calling thread before this returns.
Status App::emit(const std::string& event, const Json& payload) {
  if (!valid_event_name(event)) return error("invalid event name");
  do_deliver_event(std::nullopt, event, payload);
  deliver_to_listeners(event, payload);
  return {};
}

Status App::emit_to(const std::string& label, const std::string& event, const Json& payload) {
  if (!valid_event_name(event)) return error("invalid event name");
  do_deliver_event(label, event, payload);
  // Listeners are matched by event name alone and are not told which window was addressed.
  deliver_to_listeners(event, payload);
  return {};
}

ListenerId App::listen(const std::string& event, EventListener listener) {
  std::lock_guard lock(listeners_mu_);
  // Ids start at 1 and grow, so the map's order is registration order, and the listeners of one
  // event are called in that order.
  ListenerId id = next_listener_++;
  listeners_.emplace(id, std::make_pair(event, std::move(listener)));
  return id;
}

// An unknown id is ignored. A delivery that has already copied its targets may still call the
// listener after this returns.
void App::unlisten(ListenerId id) {
  std::lock_guard lock(listeners_mu_);
  listeners_.erase(id);
}

void App::deliver_to_listeners(const std::string& event, const Json& payload) {
  // Matching listeners are copied under the lock and called without it. Calling them under the
  // lock would deadlock as soon as one used listen or unlisten, because the mutex is not
  // recursive.
  std::vector<EventListener> targets;
  {
    std::lock_guard lock(listeners_mu_);
    for (const auto& [id, entry] : listeners_)
      if (entry.first == event) targets.push_back(entry.second);
  }
  for (auto& l : targets) {
    try {
      l(payload);
    } catch (const std::exception& e) {
      // One failing listener is logged and the rest still get the event.
      std::fprintf(stderr, "listener of %s failed: %s\n", event.c_str(), e.what());
    }
  }
}

void App::page_emitted(const std::string& from_label, const std::string& event, const Json& payload,
                       const std::optional<std::string>& to_label) {
  // There is no status to return here, so an event with an invalid name is dropped silently.
  if (!valid_event_name(event)) return;
  do_deliver_page_event(to_label, event, payload, from_label);
  deliver_to_listeners(event, payload);
}

bool App::caller_is_trusted(const InvokeRequest& r) {
  return r.top_frame && r.origin == kPageOrigin && !r.window_label.empty() &&
         do_get_window(r.window_label) != nullptr;
}

std::string unsupported(const std::string& key) {
  return "unsupported: " + key + " is not available on this platform";
}

// The map has no lock of its own, so it must be filled before dispatch_invoke starts reading it.
void App::add_plugin_command(const std::string& key, PluginCommand body) {
  plugin_commands_[key] = std::move(body);
}

bool App::has_plugin_command(const std::string& key) const {
  return plugin_commands_.count(key) != 0;
}

Result<DialogAnswer> App::do_show_dialog(const DialogRequest&) {
  return error(unsupported("plugin:dialog"));
}
Status App::do_notify(const std::string&, const std::string&, const Json&) {
  return error(unsupported("plugin:notification|notify"));
}
Status App::do_toggle_devtools(const std::string&) {
  return error(unsupported("plugin:webview|internal_toggle_devtools"));
}

void App::dispatch_invoke(InvokeRequest request, Responder responder) {
  if (!caller_is_trusted(request)) {
    responder.reject("ipc_caller_refused");
    return;
  }
  if (request.command.rfind("plugin:", 0) == 0) {
    // The capability is judged before any argument is read.
    if (auto st = config_.capability.check(request.command, request.window_label); !st) {
      responder.reject(st.code());
      return;
    }
    // A command the capability allows may still have no body; it is answered as unsupported rather
    // than refused.
    auto it = plugin_commands_.find(request.command);
    if (it == plugin_commands_.end()) {
      responder.reject(unsupported(request.command));
      return;
    }
    try {
      // The body gets its own copy of the responder, so the one held here can still reject when
      // the body throws.
      it->second(*this, request, responder);
    } catch (const std::exception& e) {
      responder.reject(request.command + " failed: " + e.what());
    }
    return;
  }
  // The name is copied first because the request is moved into the handler, and the message below
  // still needs it.
  std::string name = request.command;
  bool handled = false;
  if (handlers_.invoke) handled = handlers_.invoke(*this, std::move(request), responder);
  if (!handled) responder.reject("Command " + name + " not found");
}

Status App::set_window_menu(const std::string& label, const std::vector<MenuItem>& menu) {
  return do_set_window_menu(label, menu);
}
Status App::create_tray(const std::string& id, const Rgba& image, const std::string& tooltip) {
  return do_create_tray(id, image, tooltip);
}
Status App::set_tray_tooltip(const std::string& id, const std::string& tooltip) {
  return do_set_tray_tooltip(id, tooltip);
}
Status App::set_tray_image(const std::string& id, const Rgba& image) {
  return do_set_tray_image(id, image);
}

Status App::open_url(const std::string& url) {
  auto colon = url.find(':');
  std::string scheme = colon == std::string::npos ? "" : url.substr(0, colon);
  for (auto& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (scheme != "http" && scheme != "https" && scheme != "mailto" && scheme != "webcal")
    return error("url_scheme_not_allowed");
  return do_open_url(url);
}

Status App::reveal_path(const std::filesystem::path& path) {
  return do_reveal_path(path);
}

Result<std::optional<std::filesystem::path>> App::pick_folder(const std::string& title) {
  return do_pick_folder(title);
}

// The event is passed by reference so that a handler's prevent_close reaches the backend once this
// returns.
void App::handle_window_event(WindowEvent& ev) {
  if (handlers_.window_event) handlers_.window_event(*this, ev);
}

void App::handle_page_load(const PageLoad& load) {
  if (handlers_.page_load) handlers_.page_load(*this, load);
}

void App::handle_menu(const std::string& id) {
  if (handlers_.menu) handlers_.menu(*this, id);
}

void App::handle_tray(const std::string& tray_id, const TrayEvent& ev) {
  if (handlers_.tray) handlers_.tray(*this, tray_id, ev);
}

}  // namespace vantor::shell
