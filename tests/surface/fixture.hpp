// The headless program with the surfaces' states and the window-event handler.
#pragma once

#include <gtest/gtest.h>

#include <set>

#include "desktop/window_events.hpp"
#include "perf_telemetry/perf_flags.hpp"
#include "tests/support/program.hpp"
#include "tray/low_memory.hpp"
#include "tray/states.hpp"

namespace vantor::testing {

// Perf flags are process-wide: a program starts and ends with none set.
struct PerfFlagsCleared {
  PerfFlagsCleared() { perf_telemetry::apply_perf_flags(std::nullopt); }
  ~PerfFlagsCleared() { perf_telemetry::apply_perf_flags(std::nullopt); }
};

struct SurfaceProgram : private PerfFlagsCleared, HeadlessProgram {
  explicit SurfaceProgram(std::optional<uint64_t> machine_memory = std::nullopt)
      : HeadlessProgram({
            .paths = [](const auto&) { return AppPaths::at("/nonexistent/surfaces"); },
            // Reads keep_open (declared below) only on a close request, and none comes before
            // the program is constructed.
            .window_event =
                [this](shell::App& a, shell::WindowEvent& ev) {
                  if (ev.kind == shell::WindowEvent::Kind::CloseRequested &&
                      keep_open.count(ev.label)) {
                    ev.prevent_close();
                    return;
                  }
                  desktop::on_window_event(a, ev);
                },
            .prepare =
                [machine_memory](shell::HeadlessApp& app) {
                  auto& s = app.states();
                  s.emplace<tray::TrayPanelHiddenAt>();
                  s.emplace<tray::TrayReclaim>();
                  s.emplace<tray::TrayStatusState>();
                  s.emplace<tray::TrayTimerState>();
                  s.emplace<tray::TrayTimerWake>();
                  s.emplace<tray::MachineMemory>();
                  s.get<tray::MachineMemory>().probe = [machine_memory] { return machine_memory; };
                },
            .build = shell::AppConfig{},
        }) {}
  ~SurfaceProgram() {
    close_widgets();
    // Before keep_open, which the window-event handler reads.
    app.reset();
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
};

}  // namespace vantor::testing
