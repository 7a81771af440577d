/*
 * A pass asks the consent store who uses the microphone, keeps the names the application table
 * knows, drops muted keys and picks at most one source. MeetingScanner runs that pass over its
 * store and keeps the latest summary behind a lock. One scanner is registered on first use and
 * shared by later callers.
 */
#include "meeting_detect/detection.hpp"

#include <exception>

#include "meeting_detect/linux_consent_store.hpp"
#include "shell/app.hpp"

namespace vantor::meeting_detect {

PassResult detect_meeting_sources(ConsentStore& store, const std::set<std::string>& muted) {
  auto mic = in_use_consent_apps(store, kMicrophone);
  std::vector<MeetingApp> unmuted;
  bool any_known = false;
  for (const auto& name : mic) {
    auto app = match_meeting_app(name);
    if (!app) continue;
    any_known = true;
    if (!muted.count(std::string(app->key))) unmuted.push_back(*app);
  }
  std::string camera = "unread";
  std::optional<MeetingApp> source;
  if (any_known && !unmuted.empty()) {
    // A dedicated application wins wherever it stands: with chrome before zoom on the microphone,
    // zoom is the source and the summary says camera=unread.
    for (const auto& app : unmuted) {
      if (app.dedicated) {
        source = app;
        break;
      }
    }
    if (!source) {
      bool cam_on = !in_use_consent_apps(store, kWebcam).empty();
      camera = cam_on ? "on" : "off";
      if (cam_on) source = unmuted.front();
    }
  }
  std::string list;
  for (size_t i = 0; i < mic.size(); ++i) list += (i ? "," : "") + mic[i];
  PassResult r;
  r.source = source;
  r.summary = "mic=[" + list + "] camera=" + camera +
              " call=" + (source ? std::string(source->key) : std::string("none"));
  return r;
}

std::optional<MeetingApp> MeetingScanner::detect(const std::set<std::string>& muted) {
  auto r = detect_meeting_sources(*store_, muted);
  // The old text moves into r and is freed after the lock is released.
  summary_.with([&](std::string& s) { s.swap(r.summary); });
  return r.source;
}

bool MeetingScanner::is_call_active() {
  try {
    // The empty set ignores the user's mutes; this pass replaces the summary too.
    return detect({}).has_value();
  } catch (...) {
    return false;
  }
}

MeetingScanner& meeting_scanner(shell::App& app) {
  if (auto s = app.states().try_get<MeetingScanner>()) return *s;
  // Two first callers may race; the registry keeps the first.
  app.states().manage(std::make_shared<MeetingScanner>(make_linux_consent_store(app.clock())));
  return app.states().get<MeetingScanner>();
}

bool is_call_active(shell::App& app) {
  return meeting_scanner(app).is_call_active();
}

}  // namespace vantor::meeting_detect
