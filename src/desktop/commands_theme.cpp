/*
 * Binds the setter and getter of the theme to the theme module.
 */
#include "desktop/command_bindings.hpp"
#include "theme/theme.hpp"

namespace vantor::desktop {

void bind_theme_commands(Dispatcher& d) {
  d.bind("set_theme", theme::set_theme_command);
  d.bind("get_theme", theme::get_theme_command);
}

}  // namespace vantor::desktop
