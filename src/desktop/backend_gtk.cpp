/*
 * Makes the GTK implementation of the shell the backend of the program; the caller sees just the
 * shell::App interface and owns the returned object.
 */
#include "desktop/backend.hpp"
#include "shell/gtk/gtk_app.hpp"

namespace vantor::desktop {

std::unique_ptr<shell::App> make_program_app(std::vector<std::string> args, AppPaths paths,
                                             std::shared_ptr<const Clock> clock,
                                             Clock::Steady launch_instant) {
  return std::make_unique<shell::GtkApp>(std::move(args), std::move(paths), std::move(clock),
                                         launch_instant);
}

}  // namespace vantor::desktop
