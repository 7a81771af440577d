// The payload of "vantor-meeting-detected" and of get_detected_meeting.
#pragma once

#include "shell/types.hpp"

#include "meeting_detect/state.hpp"

namespace vantor::shell {
class App;
}

namespace vantor::meeting_detect {

inline constexpr const char* kMeetingDetectedEvent = "vantor-meeting-detected";

// {"source","sourceKey","ended","canMute","askMute"} from the state; the caller holds the lock.
shell::Json detected_meeting_snapshot(const MeetingDetect& m);
shell::Json detected_meeting_payload(const Detection& d, bool ended, bool ask_mute);
void emit_meeting_detected(shell::App& app, const shell::Json& payload);

}  // namespace vantor::meeting_detect
