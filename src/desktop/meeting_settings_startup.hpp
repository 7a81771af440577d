// The start-up read of "meeting-detection.json" into MeetingDetectState.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "shell/app.hpp"

namespace vantor::desktop {

struct StartupMeetingSettings {
  bool enabled = true;
  std::set<std::string> muted;
  std::map<std::string, uint32_t> dismissals;
};

// Defaults where the text (none when unreadable) or a member does not qualify; only keys that
// `known` accepts are kept.
StartupMeetingSettings parse_startup_meeting_settings(
    const std::optional<std::string>& text, const std::function<bool(const std::string&)>& known);

// Reads the file and writes the three values into MeetingDetectState when it is registered.
void load_meeting_settings(shell::App& app);

}  // namespace vantor::desktop
