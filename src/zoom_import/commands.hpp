// The audio import commands (begin, raw-body chunk, finish, abort) and the Zoom recordings
// commands (scan, read).
#pragma once

#include "core/result.hpp"
#include "shell/command.hpp"

namespace vantor::zoom_import {

inline constexpr const char* kImportHandleHeader = "x-handle";

Result<shell::Reply> cmd_persist_imported_audio_begin(shell::CommandCall& call);
Result<shell::Reply> cmd_persist_imported_audio_chunk(shell::CommandCall& call);
Result<shell::Reply> cmd_persist_imported_audio_finish(shell::CommandCall& call);
Result<shell::Reply> cmd_persist_imported_audio_abort(shell::CommandCall& call);

Result<shell::Reply> cmd_zoom_scan(shell::CommandCall& call);
Result<shell::Reply> cmd_zoom_read(shell::CommandCall& call);

}  // namespace vantor::zoom_import
