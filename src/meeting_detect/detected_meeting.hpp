// The payload of "vantor-meeting-detected" and of get_detected_meeting.
#pragma once

#include <nlohmann/json.hpp>

#include "meeting_detect/state.hpp"

namespace vantor::shell {
class App;
}

namespace vantor::meeting_detect {

inline constexpr const char* kMeetingDetectedEvent = "vantor-meeting-detected";

// {"source","sourceKey","ended","canMute","askMute"} from the state; the caller holds the lock.
nlohmann::json detected_meeting_snapshot(const MeetingDetect& m);
nlohmann::json detected_meeting_payload(const Detection& d, bool ended, bool ask_mute);
void emit_meeting_detected(shell::App& app, const nlohmann::json& payload);

}  // namespace vantor::meeting_detect
