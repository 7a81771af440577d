// The program on the headless shell as tests drive it: the shared states, a dispatcher with every
// command bound, a private temp folder for its data and a FakeClock. What differs from test to
// test (folders, clock, how much of start-up runs, the helper binary, logs) is an option.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/clock.hpp"
#include "core/log.hpp"
#include "desktop/command_bindings.hpp"
#include "desktop/dispatcher.hpp"
#include "desktop/run.hpp"
#include "shell/headless/headless_app.hpp"
#include "tests/support/temp_dir.hpp"

namespace vantor::testing {

// How much of the program's start-up a test runs.
enum class Wiring {
  // The shared states only: the test calls the code directly and no command reaches a body.
  States,
  // The shared states and the invoke handler in front of the dispatcher.
  StatesAndCommands,
  // The whole assembly: plugins, shared states and every handler.
  Assembled,
};

// A test names only what it changes ({.wiring = ..., .build = ...}); every member has its own
// initializer, so the compiler does not warn about the ones left out.
struct ProgramOptions {
  std::vector<std::string> args{"vantor"};
  // The program's folders from the test's temp folder; local data in "<temp>/data" when unset.
  std::function<AppPaths(const std::filesystem::path& temp)> paths{};
  // Another clock than the program's FakeClock (a live helper needs real time).
  std::shared_ptr<const Clock> clock{};
  Wiring wiring = Wiring::StatesAndCommands;
  // A window-event handler beside the invoke handler (StatesAndCommands only).
  shell::WindowEventHandler window_event{};
  // States registered before the program registers its own, so the program keeps these.
  std::function<void(shell::HeadlessApp&)> own_states{};
  // More states or overrides, in place before the program is built and its main window exists.
  std::function<void(shell::HeadlessApp&)> prepare{};
  // Built with this configuration (plugins set up, their commands registered) when set.
  std::optional<shell::AppConfig> build{};
  // Log records go to `logs` instead of the default sink while the program lives.
  bool memory_log = false;
};

// A build configuration that only names the capture helper.
inline shell::AppConfig with_sidecar(std::filesystem::path helper) {
  shell::AppConfig c;
  c.sidecar = std::move(helper);
  return c;
}

class HeadlessProgram {
 public:
  TempDir dir;
  // The program's clock; null when the options gave another one.
  std::shared_ptr<FakeClock> clock;
  std::shared_ptr<log::MemorySink> logs = std::make_shared<log::MemorySink>();
  // Declared before the app: the app's handlers call into it until the app is gone.
  desktop::Dispatcher dispatcher;
  std::unique_ptr<shell::HeadlessApp> app;

  explicit HeadlessProgram(ProgramOptions options = {}) : memory_log_(options.memory_log) {
    if (memory_log_) log::install(logs);
    std::shared_ptr<const Clock> app_clock = options.clock;
    if (!app_clock) app_clock = clock = std::make_shared<FakeClock>();
    app = std::make_unique<shell::HeadlessApp>(
        std::move(options.args),
        options.paths ? options.paths(dir.path) : AppPaths::at(dir.path / "data"), app_clock);
    if (options.own_states) options.own_states(*app);
    if (options.wiring != Wiring::States) desktop::bind_all_commands(dispatcher);
    switch (options.wiring) {
      case Wiring::States:
        desktop::register_states(*app);
        break;
      case Wiring::StatesAndCommands: {
        desktop::register_states(*app);
        shell::Handlers h;
        h.invoke = [this](shell::App& a, shell::InvokeRequest r, shell::Responder resp) {
          return dispatcher.invoke(a, std::move(r), std::move(resp));
        };
        h.window_event = std::move(options.window_event);
        app->set_handlers(std::move(h));
        break;
      }
      case Wiring::Assembled:
        desktop::assemble(*app, dispatcher);
        break;
    }
    if (options.prepare) options.prepare(*app);
    if (options.build) (void)app->build(std::move(*options.build));
    app->create_window(shell::window_options("main")).value();
  }
  // Background work is the owner's to end first: what it waits for differs from test to test.
  ~HeadlessProgram() {
    if (memory_log_) log::uninstall();
  }
  HeadlessProgram(const HeadlessProgram&) = delete;
  HeadlessProgram& operator=(const HeadlessProgram&) = delete;

  shell::InvokeAnswer call(const std::string& name, shell::Json args = shell::Json::object()) {
    return app->invoke_wait("main", name, std::move(args));
  }

  // The payloads of one event that reached the pages of `label`, in order.
  std::vector<shell::Json> events(const std::string& event, const std::string& label = "main") {
    std::vector<shell::Json> out;
    for (const auto& d : app->delivered(label))
      if (d.event == event) out.push_back(d.payload);
    return out;
  }
  // The capture helper's lines as the main page got them.
  std::vector<std::string> capture_lines() {
    std::vector<std::string> out;
    for (const auto& p : events("vantor-capture-event")) out.push_back(p.get<std::string>());
    return out;
  }

  // Lets background work finish and runs what it queued for the main thread, answering the
  // main-thread steps the work waits for.
  void drain() {
    auto idle = std::async(std::launch::async, [this] { app->pool().wait_idle(); });
    while (idle.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) app->pump();
    app->pump();
  }

  // A widget's hover loop ends once its window is gone and its last tick is answered; queued
  // steps may still build a widget, so this repeats until none is left. Sleeps stop blocking
  // first, as a loop stepped by the test would otherwise wait for it forever.
  void close_widgets() {
    if (clock) clock->set_blocking_sleep(false);
    do {
      app->pump();
      if (auto w = app->get_window("widget")) (void)w->destroy();
      auto idle = std::async(std::launch::async, [this] { app->pool().wait_idle(); });
      while (idle.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) app->pump();
    } while (app->get_window("widget"));
  }

 private:
  bool memory_log_ = false;
};

}  // namespace vantor::testing
