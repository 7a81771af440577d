/*
 * Turns the meeting state into JSON for the front end and emits it as an event. The snapshot
 * reuses the payload builder while a detection is live, so both have the same members.
 */
#include "meeting_detect/detected_meeting.hpp"

#include "shell/app.hpp"

namespace vantor::meeting_detect {

shell::Json detected_meeting_payload(const Detection& d, bool ended, bool ask_mute) {
  return {{"source", d.label},
          {"sourceKey", d.key},
          {"ended", ended},
          {"canMute", d.can_mute},
          {"askMute", ask_mute}};
}

shell::Json detected_meeting_snapshot(const MeetingDetect& m) {
  if (m.detection) return detected_meeting_payload(*m.detection, m.ended, m.ask_mute);
  // Without a detection nothing can be muted, but ended and askMute still follow the state.
  return {{"source", nullptr},
          {"sourceKey", nullptr},
          {"ended", m.ended},
          {"canMute", false},
          {"askMute", m.ask_mute}};
}

void emit_meeting_detected(shell::App& app, const shell::Json& payload) {
  (void)app.emit(kMeetingDetectedEvent, payload);
}

}  // namespace vantor::meeting_detect
