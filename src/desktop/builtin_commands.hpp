// The small commands that belong to the dispatcher itself.
#pragma once

#include "desktop/dispatcher.hpp"

namespace vantor::desktop {

void bind_builtin_commands(Dispatcher& d);

bool has_autostarted_arg(const std::vector<std::string>& args);

}  // namespace vantor::desktop
