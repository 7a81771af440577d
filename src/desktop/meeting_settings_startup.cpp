#include "desktop/meeting_settings_startup.hpp"

#include <fstream>
#include <iterator>
#include <limits>

#include "desktop/setup_hooks.hpp"
#include "meeting_detect/state.hpp"

namespace vantor::desktop {

StartupMeetingSettings parse_startup_meeting_settings(
    const std::optional<std::string>& text, const std::function<bool(const std::string&)>& known) {
  StartupMeetingSettings out;
  if (!text) return out;
  // A parse also rejects text that is not UTF-8.
  auto v = shell::Json::parse(*text, nullptr, false);
  if (v.is_discarded() || !v.is_object()) return out;
  if (auto it = v.find("enabled"); it != v.end() && it->is_boolean()) out.enabled = it->get<bool>();
  if (auto it = v.find("mutedSources"); it != v.end() && it->is_array()) {
    for (const auto& el : *it)
      if (el.is_string() && known(el.get<std::string>())) out.muted.insert(el.get<std::string>());
  }
  if (auto it = v.find("dismissCounts"); it != v.end() && it->is_object()) {
    for (const auto& [key, count] : it->items()) {
      if (!known(key) || !count.is_number_unsigned()) continue;
      const auto n = count.get<uint64_t>();
      if (n > std::numeric_limits<uint32_t>::max()) continue;
      out.dismissals[key] = static_cast<uint32_t>(n);
    }
  }
  return out;
}

void load_meeting_settings(shell::App& app) {
  std::optional<std::string> text;
  if (!app.paths().local_data().empty()) {
    std::ifstream in(app.paths().local_data() / "meeting-detection.json", std::ios::binary);
    if (in) {
      std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (!in.bad()) text = std::move(s);
    }
  }
  auto settings = parse_startup_meeting_settings(
      text, [](const std::string& key) { return meeting_source_label(key).has_value(); });
  auto state = app.states().try_get<meeting_detect::MeetingDetectState>();
  if (!state) return;
  state->with([&](meeting_detect::MeetingDetect& m) {
    m.enabled = settings.enabled;
    m.muted = std::move(settings.muted);
    m.dismissals = std::move(settings.dismissals);
  });
}

}  // namespace vantor::desktop
