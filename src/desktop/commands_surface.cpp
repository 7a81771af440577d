/*
 * Binds the main window reveal and the showing and hiding of the privacy toast to their functions
 * in surface.
 */
#include "desktop/command_bindings.hpp"
#include "surface/main_reveal.hpp"
#include "surface/toast.hpp"

namespace vantor::desktop {

void bind_surface_commands(Dispatcher& d) {
  d.bind("reveal_main_window", surface::reveal_main_window_command);
  d.bind("show_privacy_reminder_toast", surface::show_privacy_reminder_toast_command);
  d.bind("hide_privacy_reminder_toast", surface::hide_privacy_reminder_toast_command);
}

}  // namespace vantor::desktop
