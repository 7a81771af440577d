/*
 * Binds the widget's generation command to the widget module.
 */
#include "desktop/command_bindings.hpp"
#include "widget/widget_ops.hpp"

namespace vantor::desktop {

void bind_widget_commands(Dispatcher& d) {
  d.bind("widget_generation", widget::widget_generation_command);
}

}  // namespace vantor::desktop
