// A headless program with the surfaces' states, the dispatcher and the window-event handler.
#pragma once

#include <gtest/gtest.h>

#include <future>
#include <set>

#include "core/clock.hpp"
#include "desktop/command_bindings.hpp"
#include "desktop/run.hpp"
#include "desktop/window_events.hpp"
#include "perf_telemetry/perf_flags.hpp"
#include "shell/headless/headless_app.hpp"
#include "tray/low_memory.hpp"
#include "tray/states.hpp"

namespace vantor::testing {

struct SurfaceProgram {
  std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
  std::unique_ptr<shell::HeadlessApp> app;
  desktop::Dispatcher dispatcher;

  explicit SurfaceProgram(std::optional<uint64_t> machine_memory = std::nullopt) {
    perf_telemetry::apply_perf_flags(std::nullopt);
    app = std::make_unique<shell::HeadlessApp>(std::vector<std::string>{"vantor"},
                                               AppPaths::at("/nonexistent/surfaces"), clock);
    desktop::register_states(*app);
    auto& s = app->states();
    s.emplace<tray::TrayPanelHiddenAt>();
    s.emplace<tray::TrayReclaim>();
    s.emplace<tray::TrayStatusState>();
    s.emplace<tray::TrayTimerState>();
    s.emplace<tray::TrayTimerWake>();
    s.emplace<tray::MachineMemory>();
    s.get<tray::MachineMemory>().probe = [machine_memory] { return machine_memory; };
    desktop::bind_all_commands(dispatcher);
    shell::Handlers h;
    h.invoke = [this](shell::App& a, shell::InvokeRequest r, shell::Responder resp) {
      return dispatcher.invoke(a, std::move(r), std::move(resp));
    };
    h.window_event = [this](shell::App& a, shell::WindowEvent& ev) {
      if (ev.kind == shell::WindowEvent::Kind::CloseRequested && keep_open.count(ev.label)) {
        ev.prevent_close();
        return;
      }
      desktop::on_window_event(a, ev);
    };
    app->set_handlers(h);
    (void)app->build({});
    (void)app->create_window(shell::window_options("main"));
  }
  ~SurfaceProgram() {
    clock->set_blocking_sleep(false);
    // A widget's hover loop ends once its window is gone and its last tick is answered;
    // queued steps may still build a widget, so repeat until none is left.
    do {
      app->pump();
      if (auto w = app->get_window("widget")) (void)w->destroy();
      auto idle = std::async(std::launch::async, [this] { app->pool().wait_idle(); });
      while (idle.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) app->pump();
    } while (app->get_window("widget"));
    app.reset();
    perf_telemetry::apply_perf_flags(std::nullopt);
  }

  void set_flag(const char* name, bool on) {
    auto m = perf_telemetry::perf_flags_map();
    m[name] = on;
    perf_telemetry::apply_perf_flags(m);
  }

  // Close requests of these labels are refused, as a backend that closes later would leave
  // the window registered for a while.
  std::set<std::string> keep_open;

  std::shared_ptr<shell::HeadlessWindow> window(const std::string& label) {
    return std::dynamic_pointer_cast<shell::HeadlessWindow>(app->get_window(label));
  }
  shell::InvokeAnswer call(const std::string& name, shell::Json args = shell::Json::object()) {
    return app->invoke_wait("main", name, std::move(args));
  }
  // Lets background work finish and runs what it queued for the main thread, answering the
  // main-thread steps the work waits for.
  void drain() {
    auto idle = std::async(std::launch::async, [this] { app->pool().wait_idle(); });
    while (idle.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) app->pump();
    app->pump();
  }
  void settle() { drain(); }
  std::vector<shell::Json> events_to(const std::string& label, const std::string& event) {
    std::vector<shell::Json> out;
    for (const auto& d : app->delivered(label))
      if (d.event == event) out.push_back(d.payload);
    return out;
  }
};

}  // namespace vantor::testing
