// The program's named commands: how each runs and what arguments it takes.
#pragma once

#include <string>
#include <vector>

#include "shell/command.hpp"

namespace vantor::desktop {

enum class Mode {
  Sync,   // decoded, run and answered on the thread that delivered the call
  Async,  // moved into a task on the blocking pool, which decodes, runs and answers
};

struct CommandSpec {
  std::string name;
  Mode mode = Mode::Sync;
  std::vector<shell::ArgSpec> args;
  // The answer when the body ends abnormally; empty: the runtime's text.
  std::string failure_code;
};

const std::vector<CommandSpec>& command_table();
// Exact, case-sensitive lookup; nullptr for a name that is not a command.
const CommandSpec* find_command(const std::string& name);

}  // namespace vantor::desktop
