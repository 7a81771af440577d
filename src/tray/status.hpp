// What the tray panel page catches up with when it opens: the phase of the recording, two
// warnings, the client and an error, kept from the capture lines and the client events.
#pragma once

#include <string_view>

#include "shell/app.hpp"
#include "shell/command.hpp"
#include "tray/states.hpp"

namespace vantor::tray {

// Applies one capture line; low_memory_without_panel decides whether an error is kept.
void apply_capture_line(TrayStatus& status, std::string_view line, bool low_memory_without_panel);

// Listeners (any thread).
void on_capture_event_for_tray(shell::App& app, const shell::Json& payload);
void on_recording_client_for_tray(shell::App& app, const shell::Json& payload);
void on_tray_panel_busy(shell::App& app, const shell::Json& payload);

// The snapshot; the error is reported once.
shell::Json tray_panel_snapshot(shell::App& app);
Result<shell::Reply> tray_panel_snapshot_command(shell::CommandCall& call);

}  // namespace vantor::tray
