// Routes a command call by name: decodes its arguments, runs its body inline or as a task on the
// blocking pool, and answers once.
#pragma once

#include <map>
#include <string>

#include "desktop/command_table.hpp"
#include "shell/app.hpp"
#include "shell/command.hpp"

namespace vantor::desktop {

inline constexpr const char* kCommandNotAvailable = "command_not_available";

class Dispatcher {
 public:
  // Attaches a body to a command of the table; false for a name that is not one.
  bool bind(const std::string& name, shell::CommandBody body);
  bool bound(const std::string& name) const { return bodies_.count(name) != 0; }

  // The shell's invoke handler: false (unanswered) for a name that is not a command.
  bool invoke(shell::App& app, shell::InvokeRequest request, shell::Responder responder) const;

 private:
  std::map<std::string, shell::CommandBody> bodies_;
};

// Runs decode + body and turns the outcome into an answer.
shell::InvokeAnswer run_command(shell::App& app, const CommandSpec& spec,
                                const shell::CommandBody* body,
                                const shell::InvokeRequest& request);

}  // namespace vantor::desktop
