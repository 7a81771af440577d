// The application configuration compiled into the program.
#pragma once

#include "shell/app.hpp"

namespace vantor::config {

// Builds the configuration once per process (on the context thread).
shell::AppConfig generate_context();

}  // namespace vantor::config
