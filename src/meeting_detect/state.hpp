// Meeting settings and the live detection, and the end-of-recording question's state.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "core/states.hpp"

namespace vantor::meeting_detect {

struct Detection {
  std::string label;
  std::string key;
  bool can_mute = false;
};

struct MeetingDetect {
  bool enabled = false;
  bool onboarding = false;
  std::set<std::string> muted;                 // byte order, each once
  std::map<std::string, uint32_t> dismissals;  // source key -> count
  std::optional<Detection> detection;
  uint32_t present_rounds = 0;
  uint32_t missing_rounds = 0;
  bool shown = false;
  bool ended = false;
  bool ended_declined = false;
  bool dismissed = false;
  bool ask_mute = false;

  // The live detection gone: absent, counters 0, the five flags false.
  void clear_detection() {
    detection.reset();
    present_rounds = missing_rounds = 0;
    shown = ended = ended_declined = dismissed = ask_mute = false;
  }
};

struct MeetingDetectState : Locked<MeetingDetect> {};

struct PlannedEnd {
  double started_at_ms = 0;
  double end_ms = 0;
  bool from_schedule = false;
};

struct SignalTracker {
  uint8_t consecutive = 0;
  uint32_t run = 0;
  int64_t last_loud_ms = 0;
  bool active = false;
};

struct RecordingEndAsk {
  std::optional<PlannedEnd> plan;
  SignalTracker channels[2];
  bool shared_flag = false;
  uint32_t changes = 0;
};

struct RecordingEndAskState : Locked<RecordingEndAsk> {};

}  // namespace vantor::meeting_detect
