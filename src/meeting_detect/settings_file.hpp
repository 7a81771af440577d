// "meeting-detection.json": whether detection is on, the muted applications and how often the
// user closed the overlay per application.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "meeting_detect/state.hpp"

namespace vantor::shell {
class App;
}

namespace vantor::meeting_detect {

struct MeetingSettings {
  bool enabled = true;
  std::set<std::string> muted_sources;
  std::map<std::string, uint32_t> dismiss_counts;
  bool operator==(const MeetingSettings&) const = default;
};

// None when the local data folder is unknown.
std::optional<std::filesystem::path> meeting_settings_path(shell::App& app);

// Reads the file's text; malformed parts give their defaults, and keys of applications without a
// label are dropped.
MeetingSettings parse_meeting_settings(std::string_view text);
MeetingSettings load_meeting_settings(shell::App& app);

// The file's exact content: compact, members in key order.
std::string meeting_settings_text(const MeetingDetect& state);

// Queues the write of the three stored fields; the caller holds the state's lock.
void save_meeting_settings(shell::App& app, const MeetingDetect& state);

// Setup's read: fills the state's stored fields from the file.
void apply_loaded_settings(shell::App& app);

}  // namespace vantor::meeting_detect
