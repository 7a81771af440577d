// The file work of an audio import: reserve a name, append chunks to the streaming file, move it
// into place and register its draft, or clean up.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/clock.hpp"
#include "core/result.hpp"
#include "drafts/operations.hpp"
#include "drafts/store.hpp"
#include "shell/types.hpp"
#include "zoom_import/import_handle.hpp"

namespace vantor::zoom_import {

// Creates the folder, takes a free number from the clock's nanoseconds (never one that another
// extension already uses), creates both files empty and answers the handle.
Result<std::string> reserve_import_file(const std::filesystem::path& folder, std::string_view ext,
                                        const Clock& clock);

// Appends to an existing streaming file; "imported_write_failed".
Status append_import_chunk(const std::filesystem::path& streaming, const uint8_t* bytes,
                           size_t size);

// Renames the streaming file onto the reserved one and registers the draft (or answers the
// session's existing draft, removing the import). The draft's audio path as text, or a code.
Result<std::string> finish_imported_audio(const ImportPaths& paths, drafts::DraftsStore& store,
                                          std::string_view session_id,
                                          std::string_view therapist_id,
                                          std::optional<drafts::RecordingClient> client,
                                          const drafts::DurationReader& duration);

// Removes the streaming file, and the reserved file while it is still empty; errors ignored.
void abort_import(const ImportPaths& paths);

}  // namespace vantor::zoom_import
