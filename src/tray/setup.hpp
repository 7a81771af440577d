// Start-up of the tray: its states and listeners, the icon and its two threads.
#pragma once

#include "core/result.hpp"
#include "shell/app.hpp"

namespace vantor::tray {

Status setup_tray_and_listeners(shell::App& app);

}  // namespace vantor::tray
