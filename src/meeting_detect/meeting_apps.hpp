// The table of meeting applications and the labels of source keys.
#pragma once

#include <optional>
#include <string_view>

namespace vantor::meeting_detect {

struct MeetingApp {
  std::string_view name;  // the normalised (lower-case) application name
  std::string_view key;   // stable source key used by the front end and the settings file
  std::string_view label;
  bool dedicated = false;  // its use of the microphone alone means a call
};

// The row whose name equals `name` exactly (case-sensitive).
std::optional<MeetingApp> match_meeting_app(std::string_view name);

// The label of a dedicated application's key; none for browsers, chat and unknown keys.
std::optional<std::string_view> meeting_source_label(std::string_view key);

}  // namespace vantor::meeting_detect
