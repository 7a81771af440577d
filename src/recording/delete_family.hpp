// Removing every file of one recording: to the trash, or deleted outright where the trash
// refuses. The outcome shows only in the log record.
#pragma once

#include <filesystem>
#include <string_view>

#include "recording/trash.hpp"

namespace vantor::shell {
class App;
}

namespace vantor::recording {

struct DeleteCounts {
  unsigned trashed = 0;
  unsigned unlinked = 0;
};

// Works on the folder that holds `path`; logs "recording_delete deleted ...".
DeleteCounts delete_recording_family(const std::filesystem::path& path, std::string_view family,
                                     std::string_view reason, Trash& trash);

// The trash the app uses: a registered TrashOverride, else the desktop's.
std::shared_ptr<Trash> app_trash(shell::App& app);

}  // namespace vantor::recording
