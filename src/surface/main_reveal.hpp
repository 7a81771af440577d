// Bringing "main" into view on request (the reveal command, the tray after a recording).
#pragma once

#include "shell/app.hpp"
#include "shell/command.hpp"

namespace vantor::surface {

// Any thread: logs the request and queues apply_main_reveal.
void request_main_reveal(shell::App& app);
// Main thread: shows and focuses "main"; tells its page when it had been hidden.
void apply_main_reveal(shell::App& app);

Result<shell::Reply> reveal_main_window_command(shell::CommandCall& call);

}  // namespace vantor::surface
