// What setup starts that belongs to other parts of the program: the tray and surfaces, the
// recovery scan and meeting detection. Each body here calls into its owner.
#pragma once

#include <optional>
#include <string>

#include "core/result.hpp"
#include "shell/app.hpp"

namespace vantor::desktop {

// Registers the tray and surface states and listeners, creates the tray icon, starts its threads.
Status setup_tray_and_listeners(shell::App& app);
// Starts the start-up recovery scan as a task; not awaited.
void spawn_recovery_scan(shell::App& app);
// The display label of a dedicated meeting application's source key; nothing for other keys.
std::optional<std::string> meeting_source_label(const std::string& key);
// The detection loop; runs for the life of the program.
void meeting_detect_loop(shell::App& app);
// Whether some application uses the microphone now.
bool is_call_active(shell::App& app);

}  // namespace vantor::desktop
