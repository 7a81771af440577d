// The window-event handler: the main window hides instead of closing, and its focus is logged.
#pragma once

#include "shell/app.hpp"

namespace vantor::desktop {

// Main thread, for every event of every window.
void on_window_event(shell::App& app, shell::WindowEvent& event);

}  // namespace vantor::desktop
