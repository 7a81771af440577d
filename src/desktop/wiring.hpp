// Connects the modules that call each other through hooks (recording control and its
// neighbours), once the shared states are registered.
#pragma once

#include "shell/app.hpp"

namespace vantor::desktop {

void wire_modules(shell::App& app);

}  // namespace vantor::desktop
