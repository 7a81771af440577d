// Meeting settings and the live detection, and the end-of-recording question's state.
#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "core/states.hpp"

namespace vantor::meeting_detect {

inline uint32_t saturating_inc(uint32_t v) {
  return v == std::numeric_limits<uint32_t>::max() ? v : v + 1;
}

// The meeting application the overlay is about.
struct Detection {
  std::string label;
  std::string key;
  bool can_mute = false;  // a dedicated meeting application
  bool operator==(const Detection&) const = default;
};

struct MeetingDetect {
  // Stored in "meeting-detection.json".
  bool enabled = false;
  std::set<std::string> muted;                 // byte order, each once
  std::map<std::string, uint32_t> dismissals;  // source key -> overlay closes

  bool onboarding = false;  // the front end's onboarding runs; detection rests

  // The meeting watch (no recording).
  std::optional<Detection> detection;
  uint32_t present_rounds = 0;  // consecutive passes with a meeting application
  uint32_t missing_rounds = 0;  // consecutive passes without one
  bool shown = false;           // the overlay is up for `detection`
  bool ended = false;           // the overlay says the meeting ended
  bool ended_declined = false;  // the user said it goes on; no new "ended" until it is seen again
  bool dismissed = false;
  bool ask_mute = false;

  // The call watch (while recording).
  std::optional<std::string> call_source;  // label of the application last seen
  uint32_t call_silent_ticks = 0;
  bool in_call = false;
  bool call_end_asked = false;
  bool call_end_withdrawn = false;

  // The live detection gone: absent, counters 0, the five flags false.
  void clear_detection() {
    detection.reset();
    present_rounds = missing_rounds = 0;
    shown = ended = ended_declined = dismissed = ask_mute = false;
  }
  // The overlay dismissed for this meeting; the detection and counters stay.
  void dismiss() {
    shown = ended = ended_declined = ask_mute = false;
    dismissed = true;
  }
  void clear_call_watch() {
    call_source.reset();
    call_silent_ticks = 0;
    in_call = call_end_asked = call_end_withdrawn = false;
  }
};

struct MeetingDetectState : Locked<MeetingDetect> {};

struct PlannedEnd {
  double started_at_ms = 0;
  double end_ms = 0;
  bool from_schedule = false;
};

// Voice on one capture channel (0 microphone, 1 system audio).
struct VoiceTracker {
  double last_voice_ms = 0;
  uint32_t run_count = 0;
  uint8_t loud_readings = 0;
  bool sustained = false;
};

// The question put to the user about ending the recording; `signal` is "call", "silence" or
// "time".
struct EndQuestion {
  std::string signal;
  std::optional<std::string> source;
  std::optional<double> planned_end_ms;
  std::optional<uint32_t> planned_minutes;
  bool planned_from_schedule = false;
  bool operator==(const EndQuestion&) const = default;
};

struct RecordingEndAsk {
  std::optional<double> tracked_start_ms;
  std::optional<EndQuestion> ask;
  VoiceTracker voice[2];
  std::optional<PlannedEnd> plan;
  double snoozed_until_ms = 0;
  uint32_t voice_ticks = 0;
  bool was_paused = false;
  bool silence_muted = false;
};

struct RecordingEndAskState : Locked<RecordingEndAsk> {};

}  // namespace vantor::meeting_detect
