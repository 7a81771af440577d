/*
 * Moves the stored meeting detection settings between a JSON file and the shared state. Loading
 * reads the whole file, parses it leniently and replaces the state's three stored fields; saving
 * turns those fields into text and hands it to the registered settings writer. When the data
 * folder, the state or the writer is absent, the load falls back to defaults or the step is
 * skipped without an error.
 */
#include "meeting_detect/settings_file.hpp"

#include <fstream>
#include <iterator>
#include <limits>

#include "shell/types.hpp"

#include "meeting_detect/meeting_apps.hpp"
#include "settings/settings_writer.hpp"
#include "shell/app.hpp"

namespace vantor::meeting_detect {

using Json = shell::Json;

std::optional<std::filesystem::path> meeting_settings_path(shell::App& app) {
  const auto& dir = app.paths().local_data();
  if (dir.empty()) return std::nullopt;
  return dir / "meeting-detection.json";
}

MeetingSettings parse_meeting_settings(std::string_view text) {
  MeetingSettings s;
  Json doc = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) return s;
  // Each member is checked on its own, so one bad type does not lose the rest: with "enabled": 1
  // the default true stays and the lists are still read.
  if (auto it = doc.find("enabled"); it != doc.end() && it->is_boolean()) s.enabled = *it;
  if (auto it = doc.find("mutedSources"); it != doc.end() && it->is_array()) {
    for (const auto& v : *it)
      if (v.is_string() && meeting_source_label(v.get_ref<const std::string&>()))
        s.muted_sources.insert(v.get<std::string>());
  }
  if (auto it = doc.find("dismissCounts"); it != doc.end() && it->is_object()) {
    for (const auto& [key, v] : it->items()) {
      if (!meeting_source_label(key)) continue;
      // Whole numbers only: 2.0 and 1e3 are floats to the reader and are skipped.
      if (v.is_number_unsigned()) {
        auto n = v.get<uint64_t>();
        // Larger counts are skipped, not clamped: 4294967295 is kept, while 4294967296 leaves no
        // entry.
        if (n <= std::numeric_limits<uint32_t>::max())
          s.dismiss_counts[key] = static_cast<uint32_t>(n);
      } else if (v.is_number_integer() && v.get<int64_t>() == 0) {
        s.dismiss_counts[key] = 0;  // "-0"
      }
    }
  }
  return s;
}

MeetingSettings load_meeting_settings(shell::App& app) {
  auto path = meeting_settings_path(app);
  if (!path) return {};
  std::ifstream in(*path, std::ios::binary);
  // A file that cannot be opened gives the defaults, which have detection on, although a fresh
  // MeetingDetect starts with it off.
  if (!in) return {};
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return {};
  return parse_meeting_settings(text);
}

std::string meeting_settings_text(const MeetingDetect& state) {
  // The object keeps its members in key order: dismissCounts, enabled, mutedSources.
  Json doc = Json::object();
  // Created up front so that an empty map is written as an empty object.
  doc["dismissCounts"] = Json::object();
  for (const auto& [k, n] : state.dismissals) doc["dismissCounts"][k] = n;
  doc["enabled"] = state.enabled;
  doc["mutedSources"] = Json::array();
  for (const auto& k : state.muted) doc["mutedSources"].push_back(k);
  // Invalid UTF-8 in a key is replaced; the default handler would throw.
  return doc.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void save_meeting_settings(shell::App& app, const MeetingDetect& state) {
  auto path = meeting_settings_path(app);
  if (!path) return;
  auto writer = app.states().try_get<settings::SettingsWriter>();
  if (!writer) return;
  // The text is built while the caller still holds the lock, so the writer gets a finished
  // snapshot.
  writer->spawn_detached(*path, meeting_settings_text(state));
}

void apply_loaded_settings(shell::App& app) {
  // Read before entering the state, which keeps disk access outside its lock.
  auto loaded = load_meeting_settings(app);
  auto st = app.states().try_get<MeetingDetectState>();
  if (!st) return;
  st->with([&](MeetingDetect& m) {
    m.enabled = loaded.enabled;
    m.muted = std::move(loaded.muted_sources);
    m.dismissals = std::move(loaded.dismiss_counts);
  });
}

}  // namespace vantor::meeting_detect
