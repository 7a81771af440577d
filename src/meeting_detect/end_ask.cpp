/*
 * Decides when to ask whether a running recording should end, and holds at most one question until
 * it is settled. Level readings update a voice tracker per channel; evaluate then weighs those
 * trackers against the recording clock and the news of the call, trying call, silence and planned
 * time in that order. Both paths change the same state under its lock, and events go out after the
 * lock is released. An answer clears the question and, if there was one, starts the snooze.
 */
#include "meeting_detect/end_ask.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "shell/app.hpp"

namespace vantor::meeting_detect {
namespace {

constexpr float kVoiceLevel = 0.008f;
// A gap longer than this between two voice readings starts the run again at 1.
constexpr double kRunGapMs = 1000;
constexpr uint32_t kSustainedRun = 20;
constexpr double kSilenceMs = 180'000;
constexpr double kDefaultPlanMs = 3'000'000;
// Past the planned end, the time question waits for a pause within these bounds on a channel that
// had speech.
constexpr double kPauseMinMs = 30'000;
constexpr double kPauseMaxMs = 900'000;
constexpr uint32_t kVoiceBackTicks = 30;
constexpr double kSnoozeMs = 600'000;

double now_ms(shell::App& app) {
  return static_cast<double>(std::max<int64_t>(0, app.clock()->unix_ms()));
}

void emit(shell::App& app, const std::optional<EndQuestion>& q) {
  (void)app.emit(kRecordingEndAskEvent, end_question_json(q));
}

EndQuestion simple(const std::string& signal, std::optional<std::string> source = std::nullopt) {
  EndQuestion q;
  q.signal = signal;
  q.source = std::move(source);
  return q;
}

// Quiet time is counted from the given moment, so a new recording starts with none.
void reset_trackers(RecordingEndAsk& s, double last_voice_ms) {
  for (auto& t : s.voice) t = VoiceTracker{last_voice_ms, 0, 0, false};
}

uint32_t planned_minutes(double span_ms) {
  double m = std::round(span_ms / 60'000.0);  // halves away from zero
  // The negated test also sends NaN to 0; the next line keeps the cast in range. 90,000 ms is 1.5
  // minutes and gives 2.
  if (!(m > 0)) return 0;
  if (m >= 4'294'967'295.0) return std::numeric_limits<uint32_t>::max();
  return static_cast<uint32_t>(m);
}

}  // namespace

shell::Json end_question_json(const std::optional<EndQuestion>& q) {
  if (!q) return nullptr;
  shell::Json j = shell::Json::object();
  j["signal"] = q->signal;
  j["source"] = q->source ? shell::Json(*q->source) : shell::Json(nullptr);
  j["plannedEndMs"] = q->planned_end_ms && std::isfinite(*q->planned_end_ms)
                          ? shell::Json(*q->planned_end_ms)
                          : shell::Json(nullptr);
  j["plannedMinutes"] =
      q->planned_minutes ? shell::Json(*q->planned_minutes) : shell::Json(nullptr);
  j["plannedFromSchedule"] = q->planned_from_schedule;
  return j;
}

void note_level(RecordingEndAsk& s, int channel, float level, double now) {
  if (channel < 0 || channel > 1) return;
  auto& t = s.voice[channel];
  // Written so that NaN counts as quiet. A quiet reading clears the loud streak but keeps the run,
  // which only a long gap breaks.
  if (!(level >= kVoiceLevel)) {
    t.loud_readings = 0;
    return;
  }
  if (t.loud_readings < 255) ++t.loud_readings;
  if (t.loud_readings == 1) return;  // one loud reading alone is not voice
  t.run_count = now - t.last_voice_ms > kRunGapMs ? 1 : saturating_inc(t.run_count);
  t.last_voice_ms = now;
  if (t.run_count >= kSustainedRun) t.sustained = true;
  // Voice on either channel lets the silence question be asked again.
  s.silence_muted = false;
  s.voice_ticks = saturating_inc(s.voice_ticks);
}

void note_capture_level(shell::App& app, int channel, float level) {
  auto st = app.states().try_get<RecordingEndAskState>();
  if (!st) return;
  double now = now_ms(app);
  st->with([&](RecordingEndAsk& s) { note_level(s, channel, level, now); });
}

Evaluation evaluate(RecordingEndAsk& s, const std::optional<RecordingClockReading>& clock,
                    const CallCode& code, double now) {
  // The end of a recording wipes everything once, plan included, and emits null only if a question
  // was open. Before a recording has been tracked nothing is touched, so a plan stored early
  // survives.
  if (!clock) {
    if (!s.tracked_start_ms) return {};
    bool had_question = s.ask.has_value();
    s = RecordingEndAsk{};
    return {had_question, std::nullopt};
  }
  const double start = clock->started_at_ms;
  // A different start time means a new recording. A plan already stored for that same start is
  // kept; one for another start is dropped.
  if (!s.tracked_start_ms || *s.tracked_start_ms != start) {
    if (s.plan && s.plan->started_at_ms != start) s.plan.reset();
    s.tracked_start_ms = start;
    s.ask.reset();
    reset_trackers(s, start);
    s.snoozed_until_ms = 0;
    s.voice_ticks = 0;
    s.was_paused = false;
    s.silence_muted = false;
  }

  // News of the call comes before the pause check, so it counts while paused too. It replaces an
  // open question, and a replaced silence question stays muted until voice returns.
  if (code.kind == CallCode::Kind::Ended) {
    if (s.ask && s.ask->signal == "silence") s.silence_muted = true;
    s.ask = simple("call", code.source);
    return {true, s.ask};
  }
  if (code.kind == CallCode::Kind::Withdraw && s.ask && s.ask->signal == "call") {
    s.ask.reset();
    return {true, std::nullopt};
  }

  if (clock->paused) {
    s.was_paused = true;
    return {};
  }
  if (s.was_paused) {
    s.was_paused = false;
    // Quiet time restarts at the resume; otherwise a pause of 3 minutes would at once pass for
    // silence. The sustained flag stays, since the speech did happen.
    for (auto& t : s.voice) {
      t.last_voice_ms = now;
      t.run_count = 0;
    }
  }

  if (s.ask) {
    // The ticks add up voice readings of both channels since the silence question was asked, which
    // is why asking it sets them to 0. Other questions stay open until answered, withdrawn or
    // replaced.
    if (s.ask->signal == "silence" && s.voice_ticks >= kVoiceBackTicks) {
      s.ask.reset();
      return {true, std::nullopt};
    }
    return {};
  }

  const double quiet_mic = now - s.voice[0].last_voice_ms;
  const double quiet_sys = now - s.voice[1].last_voice_ms;
  const bool any_sustained = s.voice[0].sustained || s.voice[1].sustained;

  // Both channels must be quiet: with the microphone quiet for 200 s and the system audio for 170
  // s, the smaller value is below 180 s and nothing is asked. A recording without sustained speech
  // never gets this question.
  if (std::min(quiet_mic, quiet_sys) >= kSilenceMs && any_sustained && !s.silence_muted) {
    s.voice_ticks = 0;
    s.ask = simple("silence");
    return {true, s.ask};
  }

  // Without a plan for this recording the end is taken as 50 minutes after its start.
  double planned_end = start + kDefaultPlanMs;
  bool from_schedule = false;
  if (s.plan && s.plan->started_at_ms == start) {
    planned_end = s.plan->end_ms;
    from_schedule = s.plan->from_schedule;
  }
  if (now < planned_end || now < s.snoozed_until_ms) return {};
  auto paused_speech = [](const VoiceTracker& t, double quiet) {
    return t.sustained && quiet >= kPauseMinMs && quiet <= kPauseMaxMs;
  };
  // One channel with speech that has been quiet for 30 s to 15 minutes is enough. If neither
  // channel ever had sustained speech, the question comes without waiting for a pause.
  if (any_sustained && !paused_speech(s.voice[0], quiet_mic) &&
      !paused_speech(s.voice[1], quiet_sys))
    return {};
  EndQuestion q = simple("time");
  q.planned_end_ms = planned_end;
  q.planned_minutes = planned_minutes(planned_end - start);
  q.planned_from_schedule = from_schedule;
  s.ask = q;
  return {true, s.ask};
}

void evaluate_recording_end_ask(shell::App& app, const CallCode& code) {
  auto clock = recording_clock_reading(app);
  auto st = app.states().try_get<RecordingEndAskState>();
  if (!st) return;
  double now = now_ms(app);
  auto out = st->with([&](RecordingEndAsk& s) { return evaluate(s, clock, code, now); });
  if (out.emit) emit(app, out.question);
}

void answer_recording_end_ask(shell::App& app, const std::string& answer) {
  if (answer != "snooze" && answer != "stop" && answer != "keep") return;
  auto st = app.states().try_get<RecordingEndAskState>();
  std::optional<EndQuestion> was;
  if (st) {
    double now = now_ms(app);
    st->with([&](RecordingEndAsk& s) {
      // A moved-from optional still counts as holding a value, so the reset is needed to clear the
      // question.
      was = std::move(s.ask);
      s.ask.reset();
      if (was) {
        if (was->signal == "silence") s.silence_muted = true;
        // Every accepted answer snoozes, but only the time question heeds it.
        s.snoozed_until_ms = now + kSnoozeMs;
      }
    });
  }
  if (was && was->signal == "call") {
    if (auto md = app.states().try_get<MeetingDetectState>()) {
      // Runs after the first state's lock is released, so the two locks are not nested here.
      md->with([](MeetingDetect& m) {
        m.call_end_asked = false;
        m.call_end_withdrawn = true;
      });
    }
  }
  emit(app, std::nullopt);
}

std::optional<EndQuestion> pending_recording_end_ask(shell::App& app) {
  auto st = app.states().try_get<RecordingEndAskState>();
  if (!st) return std::nullopt;
  return st->with([](const RecordingEndAsk& s) { return s.ask; });
}

}  // namespace vantor::meeting_detect
