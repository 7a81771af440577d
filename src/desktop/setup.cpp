#include "desktop/setup.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <thread>

#include "core/log.hpp"
#include "desktop/app_menu.hpp"
#include "desktop/builtin_commands.hpp"
#include "desktop/deep_links.hpp"
#include "desktop/desktop_entry.hpp"
#include "desktop/meeting_settings_startup.hpp"
#include "desktop/reveal.hpp"
#include "desktop/setup_hooks.hpp"
#include "perf_telemetry/perf_flags.hpp"
#include "theme/theme.hpp"

namespace vantor::desktop {

namespace {

void spawn_detached(std::function<void()> body) {
  try {
    std::thread(std::move(body)).detach();
  } catch (const std::system_error&) {
    std::fprintf(stderr, "failed to spawn thread\n");
    std::abort();
  }
}

Status attach_app_menu(shell::App& app) {
  auto menu = build_app_menu();
  if (app.get_window("main")) (void)app.set_window_menu("main", menu);
  return {};
}

std::filesystem::path own_executable() {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : p;
}

}  // namespace

void reveal_main_delay_thread(shell::App& app) {
  reveal_main_after_delay(app);
}

void meeting_detect_thread_main(shell::App& app) {
  meeting_detect_loop(app);
}

void register_url_schemes(shell::App& app) {
  const auto schemes = app.config().deep_link_schemes;
  if (schemes.empty() || app.paths().local_data().empty()) return;
  const auto data_home = app.paths().local_data().parent_path();
  const auto exe = own_executable();
  if (exe.empty()) return;
  (void)app.pool().spawn([data_home, exe, schemes] {
    auto r = install_url_handler(data_home, exe, schemes);
    if (!r) log::warn("vantor::desktop", "deep_link_register_failed code=" + r.code());
  });
}

SetupSteps default_setup_steps() {
  SetupSteps s;
  s.load_perf_flags = [](shell::App& app) { perf_telemetry::load_perf_flags(app.paths()); };
  s.app_menu = attach_app_menu;
  s.tray_and_listeners = setup_tray_and_listeners;
  s.recovery = spawn_recovery_scan;
  s.meeting_settings = load_meeting_settings;
  s.meeting_detection_thread = [](shell::App& app) {
    spawn_detached([&app] { meeting_detect_thread_main(app); });
  };
  s.theme = [](shell::App& app) {
    if (auto main = app.get_window("main")) theme::apply_stored_theme(app, *main);
  };
  s.delayed_reveal_thread = [](shell::App& app) {
    spawn_detached([&app] { reveal_main_delay_thread(app); });
  };
  s.deep_links = [](shell::App& app) {
    (void)app.listen(kDeepLinkEvent,
                     [&app](const shell::Json& payload) { on_deep_link(app, payload); });
    register_url_schemes(app);
  };
  return s;
}

Status setup_app(shell::App& app) {
  return setup_app(app, default_setup_steps());
}

Status setup_app(shell::App& app, const SetupSteps& steps) {
  steps.load_perf_flags(app);
  if (auto st = steps.app_menu(app); !st) return st;
  if (auto st = steps.tray_and_listeners(app); !st) return st;
  steps.recovery(app);
  steps.meeting_settings(app);
  steps.meeting_detection_thread(app);
  steps.theme(app);
  if (!has_autostarted_arg(app.args())) steps.delayed_reveal_thread(app);
  steps.deep_links(app);
  return {};
}

}  // namespace vantor::desktop
