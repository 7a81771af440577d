// One detection pass: which meeting application holds the microphone now, if any, and the
// one-line summary the pass leaves behind.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "core/states.hpp"
#include "meeting_detect/consent_store.hpp"
#include "meeting_detect/meeting_apps.hpp"

namespace vantor::shell {
class App;
}

namespace vantor::meeting_detect {

struct PassResult {
  std::optional<MeetingApp> source;
  // "mic=[zoom.exe] camera=unread call=zoom"
  std::string summary;
};

// Dedicated applications count on the microphone alone; browsers and chat only while the
// webcam is in use too. Muted keys never count. The webcam is read only when it decides.
PassResult detect_meeting_sources(ConsentStore& store, const std::set<std::string>& muted);

// A registered state: the consent store the program reads and the summary of the last pass,
// whoever ran it.
class MeetingScanner {
 public:
  explicit MeetingScanner(std::shared_ptr<ConsentStore> store) : store_(std::move(store)) {}
  // One pass; replaces the last summary.
  std::optional<MeetingApp> detect(const std::set<std::string>& muted);
  // Whether a meeting application holds the microphone, whatever the user muted; false when the
  // pass fails.
  bool is_call_active();
  std::string last_summary() const { return summary_.snapshot(); }

 private:
  std::shared_ptr<ConsentStore> store_;
  Locked<std::string> summary_;
};

// The program's scanner; the first lookup registers one over the system's consent store.
MeetingScanner& meeting_scanner(shell::App& app);

bool is_call_active(shell::App& app);

}  // namespace vantor::meeting_detect
