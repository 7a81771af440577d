// The program's start-up: plugins, shared states and handlers in a fixed order, the generated
// configuration built on its own thread, then the event loop.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "desktop/command_bindings.hpp"
#include "desktop/dispatcher.hpp"
#include "shell/app.hpp"

namespace vantor::desktop {

// Plugin names in registration order.
const std::vector<std::string>& plugin_order();

// The single-instance callback: logs the second launch and, unless it came from autostart,
// shows and focuses the main window.
void on_second_instance(shell::App& app, const std::vector<std::string>& args,
                        const std::string& cwd);

// The eight shared states in order with their initial values, and the program's own states.
void register_states(shell::App& app);

// Registers the plugins, the eight shared states and the handlers on `app` (steps 4 to 6 of
// start-up). The dispatcher must outlive the app.
void assemble(shell::App& app, const Dispatcher& dispatcher);

// Runs fn on a thread with an 8 MiB stack and waits for it; the error text when the thread could
// not be created or fn ended abnormally.
Result<shell::AppConfig> build_context_on_big_stack(const std::function<shell::AppConfig()>& fn);

// The program: never returns.
[[noreturn]] void app_main(int argc, char** argv);

}  // namespace vantor::desktop
