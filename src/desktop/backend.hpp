// Creates the shell backend the program runs on.
#pragma once

#include <memory>

#include "shell/app.hpp"

namespace vantor::desktop {

std::unique_ptr<shell::App> make_program_app(std::vector<std::string> args, AppPaths paths,
                                             std::shared_ptr<const Clock> clock,
                                             Clock::Steady launch_instant);

}  // namespace vantor::desktop
