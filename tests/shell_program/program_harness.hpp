// The whole program on the real GTK backend, in-process: the program's own assembly (plugins,
// states, handlers, all commands) and its embedded pages, in private XDG folders. The event loop
// keeps the main thread; a scenario runs on a thread of its own and reaches the loop through
// on_main, so it reads like a user driving the program step by step.
//
// One program per process (the program keeps process-wide flags): CTest runs each case alone.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <thread>

#include "config/app_config.hpp"
#include "desktop/reveal.hpp"
#include "desktop/run.hpp"
#include "recording/exit_deferral.hpp"
#include "shell/embedded_assets.hpp"
#include "shell/gtk/gtk_app.hpp"
#include "shell/gtk/gtk_window.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtk/gtk.h>
#include <jsc/jsc.h>
#include <webkit2/webkit2.h>

// X11 comes last: its macros (Status, None, Bool) would rename our own names above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>
#undef Status

namespace vantor::testing {

namespace fs = std::filesystem;
using shell::Json;
using namespace std::chrono_literals;

// X errors of the requests made in its scope are kept from GDK's handler, which would end the
// process; ok() tells whether there was one.
class XErrorTrap {
 public:
  XErrorTrap() { gdk_x11_display_error_trap_push(gdk_display_get_default()); }
  ~XErrorTrap() {
    if (!popped_) gdk_x11_display_error_trap_pop_ignored(gdk_display_get_default());
  }
  bool ok() {
    popped_ = true;
    return gdk_x11_display_error_trap_pop(gdk_display_get_default()) == 0;
  }

 private:
  bool popped_ = false;
};

class ProgramOnGtk {
 public:
  // How long one step (a posted action, a script, a wait) may take before the scenario fails.
  static constexpr std::chrono::seconds kStepLimit{60};

  explicit ProgramOnGtk(std::vector<std::string> args = {"vantor"}) {
    char tmpl[] = "/tmp/vantor-program-XXXXXX";
    root_ = mkdtemp(tmpl);
    const auto home = root_ / "home";
    fs::create_directories(home / "Documents");
    fs::create_directories(root_ / "run");
    fs::permissions(root_ / "run", fs::perms::owner_all, fs::perm_options::replace);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
    // The single-instance socket lives here: a shared one would turn this program into a
    // second launch of another test's program, which ends at once.
    setenv("XDG_RUNTIME_DIR", (root_ / "run").c_str(), 1);
    desktop::main_window_revealed().store(false);

    auto paths = AppPaths::from_environment();
    EXPECT_TRUE(paths.ok());
    app_ = new shell::GtkApp(std::move(args), *paths, real_clock(), real_clock()->now());
    desktop::bind_all_commands(dispatcher_);
    desktop::assemble(*app_, dispatcher_);
    built_ = app_->build(config::generate_context(&shell::program_assets()));
    EXPECT_TRUE(built_.ok()) << built_.code();
  }

  // The app is left alive on purpose: the threads the program starts for its whole life keep
  // using it until the process ends (see the test main).
  ~ProgramOnGtk() { vantor::testing::remove_tree(root_); }

  shell::GtkApp& app() { return *app_; }
  fs::path data_dir() const { return root_ / "home/.local/share/com.vantor.desktop"; }

  void write_data_file(const std::string& name, const std::string& text) {
    fs::create_directories(data_dir());
    std::ofstream(data_dir() / name, std::ios::binary) << text;
  }

  // Runs the program until the scenario returns, then ends the loop. True when the scenario ran
  // to its end and the loop ended with code 0. Every step of a scenario is bounded, so it ends;
  // CTest's timeout is the last resort.
  bool run(const std::function<void(ProgramOnGtk&)>& scenario) {
    if (!built_.ok()) return false;
    bool finished = false;
    std::thread driver;
    // The scenario starts once the loop runs (setup has run by then).
    g_idle_add_full(
        G_PRIORITY_LOW,
        [](gpointer p) -> gboolean {
          (*static_cast<std::function<void()>*>(p))();
          return G_SOURCE_REMOVE;
        },
        new std::function<void()>([&] {
          driver = std::thread([&] {
            scenario(*this);
            finished = true;
            // Only through the loop: App::exit ends the whole process (with this code) when the
            // loop is gone, which would report a pass for whatever happened.
            (void)app_->run_on_main([app = app_] { app->exit(0); });
          });
        }),
        [](gpointer p) { delete static_cast<std::function<void()>*>(p); });
    int code = app_->run(recording::on_run_event);
    if (driver.joinable()) driver.join();
    EXPECT_TRUE(finished) << "the loop ended before the scenario did";
    EXPECT_EQ(code, 0);
    return finished && code == 0;
  }

  // --- for the scenario thread ---

  // Runs f on the main thread and answers its value; nothing when the loop did not run it.
  template <class F>
  auto on_main(F f) -> std::optional<decltype(f())> {
    using T = decltype(f());
    auto done = std::make_shared<std::promise<T>>();
    auto answer = done->get_future();
    if (!app_->run_on_main([done, f]() mutable { done->set_value(f()); })) return std::nullopt;
    if (answer.wait_for(kStepLimit) != std::future_status::ready) return std::nullopt;
    return answer.get();
  }

  // Asks cond on the main thread until it holds; false when it did not within the limit.
  bool wait_until(const std::function<bool()>& cond, std::chrono::seconds limit = kStepLimit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      if (on_main(cond).value_or(false)) return true;
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }

  // Runs `body` as the body of an async function in the page of `label` and answers its value
  // (JSON), or nothing when the page threw or there is no such page.
  std::optional<Json> eval(const std::string& label, const std::string& body) {
    auto done = std::make_shared<std::promise<std::optional<Json>>>();
    auto answer = done->get_future();
    std::string wrapped = "const __v = await (async () => {" + body +
                          "})(); return JSON.stringify(__v === undefined ? null : __v);";
    bool posted = app_->run_on_main([this, done, label, wrapped] {
      WebKitWebView* view = view_of(label);
      if (!view) {
        done->set_value(std::nullopt);
        return;
      }
      auto* keep = new std::shared_ptr<std::promise<std::optional<Json>>>(done);
      webkit_web_view_call_async_javascript_function(
          view, wrapped.c_str(), static_cast<gssize>(wrapped.size()), nullptr, nullptr, nullptr,
          nullptr,
          [](GObject* source, GAsyncResult* res, gpointer p) {
            auto* promise = static_cast<std::shared_ptr<std::promise<std::optional<Json>>>*>(p);
            GError* err = nullptr;
            JSCValue* v = webkit_web_view_call_async_javascript_function_finish(
                WEBKIT_WEB_VIEW(source), res, &err);
            std::optional<Json> out;
            if (v && jsc_value_is_string(v)) {
              char* text = jsc_value_to_string(v);
              Json parsed = Json::parse(text, nullptr, false);
              g_free(text);
              if (!parsed.is_discarded()) out = std::move(parsed);
            }
            if (v) g_object_unref(v);
            if (err) g_error_free(err);
            (*promise)->set_value(std::move(out));
            delete promise;
          },
          keep);
    });
    if (!posted || answer.wait_for(kStepLimit) != std::future_status::ready) return std::nullopt;
    return answer.get();
  }

  // Asks a page until the script answers `expected`; the last answer otherwise.
  bool eval_until(const std::string& label, const std::string& body, const Json& expected,
                  Json* last = nullptr, std::chrono::seconds limit = kStepLimit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      auto v = eval(label, body);
      if (v && last) *last = *v;
      if (v && *v == expected) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }

  // --- main thread only ---

  GtkWidget* widget_of(const std::string& label) {
    auto w = std::dynamic_pointer_cast<shell::GtkShellWindow>(app_->get_window(label));
    return w && w->alive() ? w->widget() : nullptr;
  }
  WebKitWebView* view_of(const std::string& label) {
    auto w = std::dynamic_pointer_cast<shell::GtkShellWindow>(app_->get_window(label));
    return w && w->alive() ? w->view() : nullptr;
  }
  // The window is on screen: mapped and viewable on the X server.
  bool viewable(const std::string& label) {
    GtkWidget* w = widget_of(label);
    GdkWindow* gw = w ? gtk_widget_get_window(w) : nullptr;
    return gw && gtk_widget_get_visible(w) && gdk_window_is_viewable(gw);
  }
  Display* xdisplay() { return gdk_x11_display_get_xdisplay(gdk_display_get_default()); }
  ::Window xid(const std::string& label) {
    GtkWidget* w = widget_of(label);
    GdkWindow* gw = w ? gtk_widget_get_window(w) : nullptr;
    return gw ? GDK_WINDOW_XID(gw) : 0;
  }

  // Gives the window the X input focus and types a key through the X server's test extension,
  // as a keyboard would: modifiers down, the key down and up, modifiers up.
  bool type_key(const std::string& label, KeySym key, const std::vector<KeySym>& modifiers) {
    ::Window target = xid(label);
    Display* d = xdisplay();
    if (!target || !d) return false;
    XErrorTrap trap;
    XSetInputFocus(d, target, RevertToParent, CurrentTime);
    XSync(d, False);
    auto code = [d](KeySym s) { return XKeysymToKeycode(d, s); };
    for (KeySym m : modifiers) XTestFakeKeyEvent(d, code(m), True, CurrentTime);
    XTestFakeKeyEvent(d, code(key), True, CurrentTime);
    XTestFakeKeyEvent(d, code(key), False, CurrentTime);
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
      XTestFakeKeyEvent(d, code(*it), False, CurrentTime);
    XSync(d, False);
    return trap.ok();
  }

  // The window manager's close request: WM_DELETE_WINDOW in a WM_PROTOCOLS client message.
  bool send_wm_delete(const std::string& label) {
    ::Window target = xid(label);
    Display* d = xdisplay();
    if (!target || !d) return false;
    XErrorTrap trap;
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = target;
    ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, target, False, NoEventMask, &ev);
    XSync(d, False);
    return trap.ok();
  }

 private:
  fs::path root_;
  shell::GtkApp* app_ = nullptr;
  desktop::Dispatcher dispatcher_;
  Status built_;
};

}  // namespace vantor::testing
