/*
 * Binds the tray panel's snapshot command to the tray module.
 */
#include "desktop/command_bindings.hpp"
#include "tray/status.hpp"

namespace vantor::desktop {

void bind_tray_commands(Dispatcher& d) {
  d.bind("tray_panel_snapshot", tray::tray_panel_snapshot_command);
}

}  // namespace vantor::desktop
