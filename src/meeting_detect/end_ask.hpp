// The question whether to end a running recording: its call ended, it went silent after
// speech, or it passed its planned end.
#pragma once

#include <optional>
#include <string>

#include "shell/types.hpp"

#include "meeting_detect/recording_probe.hpp"
#include "meeting_detect/state.hpp"

namespace vantor::shell {
class App;
}

namespace vantor::meeting_detect {

inline constexpr const char* kRecordingEndAskEvent = "vantor-recording-end-ask";

// What a detection pass saw of the recorded call.
struct CallCode {
  enum class Kind { NoNews, Withdraw, Ended } kind = Kind::NoNews;
  std::optional<std::string> source;  // Ended: the application's label, when known
  static CallCode no_news() { return {}; }
  static CallCode withdraw() { return {Kind::Withdraw, std::nullopt}; }
  static CallCode ended(std::optional<std::string> source) {
    return {Kind::Ended, std::move(source)};
  }
};

// {"signal","source","plannedEndMs","plannedMinutes","plannedFromSchedule"}, or null.
shell::Json end_question_json(const std::optional<EndQuestion>& q);

// One level reading of the capture helper (channel 0 microphone, 1 system audio).
void note_level(RecordingEndAsk& s, int channel, float level, double now_ms);
void note_capture_level(shell::App& app, int channel, float level);

// One evaluation of the rules; answers whether an event is due and its question. The caller
// holds the state's lock and emits after releasing it.
struct Evaluation {
  bool emit = false;
  std::optional<EndQuestion> question;
};
Evaluation evaluate(RecordingEndAsk& s, const std::optional<RecordingClockReading>& clock,
                    const CallCode& code, double now_ms);
void evaluate_recording_end_ask(shell::App& app, const CallCode& code);

// Settles the pending question for "snooze", "stop" or "keep"; other answers do nothing.
void answer_recording_end_ask(shell::App& app, const std::string& answer);
std::optional<EndQuestion> pending_recording_end_ask(shell::App& app);

}  // namespace vantor::meeting_detect
