#include "desktop/command_bindings.hpp"

namespace vantor::desktop {

void bind_all_commands(Dispatcher& d) {
  bind_builtin_commands(d);
  bind_theme_commands(d);
  bind_perf_telemetry_commands(d);
  bind_secure_store_commands(d);
}

}  // namespace vantor::desktop
