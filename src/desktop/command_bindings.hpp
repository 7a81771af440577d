// Attaches each module's command bodies to the dispatcher. One binder per module, each in its
// own commands_<module>.cpp.
#pragma once

#include "desktop/dispatcher.hpp"

namespace vantor::desktop {

void bind_builtin_commands(Dispatcher& d);
void bind_theme_commands(Dispatcher& d);
void bind_perf_telemetry_commands(Dispatcher& d);
void bind_secure_store_commands(Dispatcher& d);

// Every command body the program has, bound to its name.
void bind_all_commands(Dispatcher& d);

}  // namespace vantor::desktop
