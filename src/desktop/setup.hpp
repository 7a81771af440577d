// The application's setup step: from "built" to "running", in a fixed order.
#pragma once

#include <functional>

#include "core/result.hpp"
#include "shell/app.hpp"

namespace vantor::desktop {

// The steps of setup, in order; tests may wrap them to observe the sequence.
struct SetupSteps {
  std::function<void(shell::App&)> load_perf_flags;
  // Builds the app menu and hangs it on the main window (when there is one).
  std::function<Status(shell::App&)> app_menu;
  std::function<Status(shell::App&)> tray_and_listeners;
  std::function<void(shell::App&)> recovery;
  std::function<void(shell::App&)> meeting_settings;
  std::function<void(shell::App&)> meeting_detection_thread;
  std::function<void(shell::App&)> theme;
  // Only for launches that are not autostart.
  std::function<void(shell::App&)> delayed_reveal_thread;
  std::function<void(shell::App&)> deep_links;
};

SetupSteps default_setup_steps();

// The setup handler; the error of the app menu or of the tray ends setup.
Status setup_app(shell::App& app);
Status setup_app(shell::App& app, const SetupSteps& steps);

// The thread mains setup starts.
void reveal_main_delay_thread(shell::App& app);
void meeting_detect_thread_main(shell::App& app);

// Makes "vantor://" links reach this program (desktop entry and default handler); runs on the
// blocking pool, failures are logged.
void register_url_schemes(shell::App& app);

}  // namespace vantor::desktop
