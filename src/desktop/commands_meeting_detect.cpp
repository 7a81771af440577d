/*
 * Binds commands for meeting detection, its overlay, the recording-end question and the
 * permissions to their functions in meeting_detect.
 */
#include "desktop/command_bindings.hpp"
#include "meeting_detect/commands.hpp"

namespace vantor::desktop {

void bind_meeting_detect_commands(Dispatcher& d) {
  namespace md = meeting_detect;
  // The matching getter, the onboarding switch, the overlay dismissal and the planned end are
  // bound in bind_builtin_commands.
  d.bind("set_meeting_detection_enabled", md::cmd_set_meeting_detection_enabled);
  d.bind("get_detected_meeting", md::cmd_get_detected_meeting);
  d.bind("close_meeting_overlay", md::cmd_close_meeting_overlay);
  d.bind("answer_meeting_mute_ask", md::cmd_answer_meeting_mute_ask);
  d.bind("answer_meeting_ended", md::cmd_answer_meeting_ended);
  d.bind("mute_meeting_source", md::cmd_mute_meeting_source);
  d.bind("get_muted_meeting_sources", md::cmd_get_muted_meeting_sources);
  d.bind("unmute_meeting_source", md::cmd_unmute_meeting_source);
  d.bind("save_meeting_overlay_position", md::cmd_save_meeting_overlay_position);
  d.bind("get_recording_end_ask", md::cmd_get_recording_end_ask);
  d.bind("answer_recording_end_ask", md::cmd_answer_recording_end_ask);
  // The table runs the check and the request on the blocking pool, but opens the settings on the
  // calling thread.
  d.bind("check_permissions", md::cmd_check_permissions);
  d.bind("request_permission", md::cmd_request_permission);
  d.bind("open_permission_settings", md::cmd_open_permission_settings);
}

}  // namespace vantor::desktop
