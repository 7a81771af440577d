// The small borderless windows around the main window share one style; this builds their
// options and holds the few window steps they all use. Main thread unless noted.
#pragma once

#include <string>

#include "shell/app.hpp"

namespace vantor::surface {

// Undecorated, shadowless, transparent, always on top, out of the taskbar, fixed size, on every
// workspace.
shell::WindowOptions surface_window(std::string label, std::string url, std::string title,
                                    shell::Size size, bool visible, bool focus);

// The window's scale factor (its monitor's); a failed read counts as 1.
double window_scale(const shell::Window& w);
// Moves a window to a place given in logical pixels of its monitor's scale (windows take physical
// pixels).
Status set_logical_position(shell::Window& w, shell::Point logical);

// Closes the window with this label and makes sure it is gone before the caller reuses the
// label: a close that leaves the window registered is followed by a destroy.
void retire_window(shell::App& app, const std::string& label);

// Requests the close of the window with this label, if there is one.
void close_if_open(shell::App& app, const std::string& label);

}  // namespace vantor::surface
