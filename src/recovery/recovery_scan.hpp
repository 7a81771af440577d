// The start-up repair of the recordings folder after a crash or an unclean exit: leftover tracks
// are merged, abandoned imports removed, every raw recording's draft brought to a final state,
// and drafts whose files are gone purged.
#pragma once

#include <filesystem>
#include <optional>

#include "shell/app.hpp"

namespace vantor::recovery {

// The recordings folder when it exists as a folder.
std::optional<std::filesystem::path> recordings_dir(shell::App& app);

// Runs the scan as a background task and returns at once.
void spawn_recovery_scan(shell::App& app);

void run_recovery_scan(shell::App& app);

}  // namespace vantor::recovery
