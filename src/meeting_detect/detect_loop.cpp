/*
 * Runs the periodic detection on a detached thread. Each pass scans for a meeting application and
 * feeds one of two watchers: during a recording call_watch decides whether the call seems over,
 * otherwise meeting_watch opens, updates or closes the overlay. Both count consecutive passes in
 * the shared MeetingDetect state, so a short gap in detection does not end a meeting at once.
 * Decisions are taken inside a with call and carried out after it.
 */
#include "meeting_detect/detect_loop.hpp"

#include <optional>
#include <set>
#include <thread>

#include "meeting_detect/detected_meeting.hpp"
#include "meeting_detect/detection.hpp"
#include "meeting_detect/end_ask.hpp"
#include "meeting_detect/meeting_log.hpp"
#include "meeting_detect/overlay_ops.hpp"
#include "meeting_detect/recording_probe.hpp"
#include "meeting_detect/settings_file.hpp"
#include "meeting_detect/state.hpp"
#include "shell/app.hpp"

namespace vantor::meeting_detect {
namespace {

// Tells the recording-end question whether the call went silent, came back or gave no news. Any
// detection resets the silence; silence first raises the question and, if it lasts long enough,
// withdraws it.
CallCode call_watch(shell::App& app, MeetingDetectState& st, bool watching,
                    const std::set<std::string>& muted) {
  if (!watching) return CallCode::no_news();
  auto result = meeting_scanner(app).detect(muted);
  return st.with([&](MeetingDetect& m) -> CallCode {
    if (result) {
      bool was_asked = m.call_end_asked;
      m.call_source = std::string(result->label);
      m.in_call = true;
      m.call_silent_ticks = 0;
      m.call_end_withdrawn = false;
      if (was_asked) {
        m.call_end_asked = false;
        return CallCode::withdraw();
      }
      return CallCode::no_news();
    }
    // Silence means nothing until a call has been seen during this recording.
    if (!m.in_call) return CallCode::no_news();
    uint32_t ticks = saturating_inc(m.call_silent_ticks);
    m.call_silent_ticks = ticks;
    if (ticks >= kCloseAfterPasses && m.call_end_asked) {
      m.call_end_asked = false;
      // Keeps the question from being raised again on the next silent pass; only a new detection
      // clears it.
      m.call_end_withdrawn = true;
      return CallCode::withdraw();
    }
    if (ticks >= kEndedAfterPasses && !m.call_end_asked && !m.call_end_withdrawn) {
      m.call_end_asked = true;
      return CallCode::ended(m.call_source);
    }
    return CallCode::no_news();
  });
}

enum class Action { None, Open, Update, Close };

void meeting_watch(shell::App& app, MeetingDetectState& st, LoopMemory& memory,
                   const std::set<std::string>& muted) {
  auto& scanner = meeting_scanner(app);
  auto result = scanner.detect(muted);

  // The slot holds whichever pass finished last; the loop logs what it finds there.
  auto summary = scanner.last_summary();
  // Logs a summary only when it differs from the last one logged, so a steady state does not
  // repeat the same line on each pass.
  if (!summary.empty() && summary != memory.last_logged_summary) {
    memory.last_logged_summary = summary;
    append_meeting_log(app, summary);
  }

  Action action = Action::None;
  shell::Json payload;
  st.with([&](MeetingDetect& m) {
    if (result) {
      m.present_rounds = saturating_inc(m.present_rounds);
      m.missing_rounds = 0;
    } else {
      // One miss restarts the count, so the passes needed to open must be consecutive.
      m.present_rounds = 0;
      m.missing_rounds = saturating_inc(m.missing_rounds);
    }
    if (!m.shown && result) {
      // A dedicated application opens the overlay on its first pass, other sources only after
      // kOpenAfterPasses. A dismissed meeting stays closed.
      if ((!result->dedicated && m.present_rounds < kOpenAfterPasses) || m.dismissed) return;
      m.shown = true;
      // Set only on opening: while the overlay is shown, a scan that finds another source does not
      // replace it.
      m.detection =
          Detection{std::string(result->label), std::string(result->key), result->dedicated};
      action = Action::Open;
      payload = detected_meeting_payload(*m.detection, m.ended, m.ask_mute);
    } else if (m.shown && result) {
      // The meeting came back while the overlay was asking whether it had ended, so the question
      // is taken back.
      if (m.ended) {
        m.ended = false;
        m.ended_declined = false;
        action = Action::Update;
        payload = detected_meeting_snapshot(m);
      } else {
        // A declined question holds only for the current absence; the next one may ask again.
        m.ended_declined = false;
      }
    } else if (!m.shown) {
      // A dismissal survives shorter gaps, so the same meeting does not reopen the overlay after a
      // brief miss.
      if (m.missing_rounds >= kDismissClearPasses && m.dismissed) m.clear_detection();
    } else {
      // Closes only while the question stands. After it was declined, ended is false and the
      // overlay stays open however long the meeting is missing.
      if (m.missing_rounds >= kCloseAfterPasses && m.ended) {
        m.clear_detection();
        action = Action::Close;
      } else if (m.missing_rounds >= kEndedAfterPasses && !m.ended && !m.ended_declined) {
        m.ended = true;
        action = Action::Update;
        payload = detected_meeting_snapshot(m);
      }
    }
  });

  switch (action) {
    case Action::Open:
      // The overlay is shown before the event that fills it is sent.
      show_meeting_overlay(app);
      emit_meeting_detected(app, payload);
      break;
    case Action::Update:
      emit_meeting_detected(app, payload);
      break;
    case Action::Close:
      hide_meeting_overlay(app);
      break;
    case Action::None:
      break;
  }
}

}  // namespace

void run_detection_pass(shell::App& app, LoopMemory& memory) {
  auto st = app.states().try_get<MeetingDetectState>();
  if (!st) return;
  bool watching = false;
  std::set<std::string> muted;
  st->with([&](const MeetingDetect& m) {
    watching = m.enabled && !m.onboarding;
    // Copied out so that the scan can run outside the with call.
    muted = m.muted;
  });
  if (recording_running(app)) {
    auto code = call_watch(app, *st, watching, muted);
    evaluate_recording_end_ask(app, code);
    return;
  }
  // Forgets the last recording's call, so the next recording starts without its silence count or a
  // pending question.
  st->with([](MeetingDetect& m) { m.clear_call_watch(); });
  evaluate_recording_end_ask(app, CallCode::no_news());
  if (watching) meeting_watch(app, *st, memory, muted);
}

void run_detection_passes(shell::App& app, LoopMemory& memory, int passes) {
  for (int i = 0; i < passes; ++i) {
    // Sleeps before the pass, so the first scan comes one interval after the start.
    app.clock()->sleep_for(kPassInterval);
    run_detection_pass(app, memory);
  }
}

// The memory lives outside the try block, so a failed pass does not lose the last logged summary.
void meeting_detect_loop(shell::App& app) {
  LoopMemory memory;
  for (;;) {
    try {
      run_detection_passes(app, memory, 1);
    } catch (...) {
      // A failed pass must not end detection for the rest of the program's life.
    }
  }
}

// Settings are applied before the thread starts, so the first pass already sees them. The detached
// thread holds a reference to the app, which must therefore outlive it.
void start_meeting_detection(shell::App& app) {
  apply_loaded_settings(app);
  try {
    std::thread([&app] { meeting_detect_loop(app); }).detach();
  } catch (...) {
    // No thread: the program runs without meeting detection.
  }
}

}  // namespace vantor::meeting_detect
