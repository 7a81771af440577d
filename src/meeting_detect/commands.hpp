// Command bodies of meeting detection, the recording-end question and permissions.
#pragma once

#include "shell/command.hpp"

namespace vantor::meeting_detect {

Result<shell::Reply> cmd_set_meeting_detection_enabled(shell::CommandCall& c);
Result<shell::Reply> cmd_get_detected_meeting(shell::CommandCall& c);
Result<shell::Reply> cmd_close_meeting_overlay(shell::CommandCall& c);
Result<shell::Reply> cmd_answer_meeting_mute_ask(shell::CommandCall& c);
Result<shell::Reply> cmd_answer_meeting_ended(shell::CommandCall& c);
Result<shell::Reply> cmd_mute_meeting_source(shell::CommandCall& c);
Result<shell::Reply> cmd_get_muted_meeting_sources(shell::CommandCall& c);
Result<shell::Reply> cmd_unmute_meeting_source(shell::CommandCall& c);
Result<shell::Reply> cmd_save_meeting_overlay_position(shell::CommandCall& c);
Result<shell::Reply> cmd_get_recording_end_ask(shell::CommandCall& c);
Result<shell::Reply> cmd_answer_recording_end_ask(shell::CommandCall& c);
Result<shell::Reply> cmd_check_permissions(shell::CommandCall& c);
Result<shell::Reply> cmd_request_permission(shell::CommandCall& c);
Result<shell::Reply> cmd_open_permission_settings(shell::CommandCall& c);

// Mutes the application of the live detection when it is dedicated, clears the detection,
// saves and hides the overlay; false (nothing changed) otherwise.
bool mute_source(shell::App& app);

}  // namespace vantor::meeting_detect
