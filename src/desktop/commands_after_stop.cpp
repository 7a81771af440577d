/*
 * Binds the commands that read the after-stop state and report on it to their functions in
 * after_stop.
 */
#include "after_stop/flow.hpp"
#include "desktop/command_bindings.hpp"

namespace vantor::desktop {

void bind_after_stop_commands(Dispatcher& d) {
  d.bind("after_stop_get", after_stop::after_stop_get);
  d.bind("after_stop_report", after_stop::after_stop_report);
}

}  // namespace vantor::desktop
