/*
 * Answers the front end's commands about detected meetings, muted applications, the recording-end
 * question and permissions. Commands that change meeting state do so inside a with call on the
 * shared MeetingDetectState, and touch the overlay or send an event only after it returns. The
 * state may be absent; the commands then skip that part and still answer, mostly with null. The
 * flags set here, such as ended_declined and muted, steer the later passes of the detection loop.
 */
#include "meeting_detect/commands.hpp"

#include <limits>

#include "meeting_detect/detected_meeting.hpp"
#include "meeting_detect/end_ask.hpp"
#include "meeting_detect/meeting_apps.hpp"
#include "meeting_detect/overlay_ops.hpp"
#include "meeting_detect/permissions.hpp"
#include "meeting_detect/settings_file.hpp"
#include "meeting_detect/state.hpp"
#include "shell/app.hpp"

namespace vantor::meeting_detect {

using shell::CommandCall;
using shell::Json;
using shell::Reply;

namespace {

Result<Reply> null_reply() {
  return Reply(Json(nullptr));
}

std::shared_ptr<MeetingDetectState> state(shell::App& app) {
  return app.states().try_get<MeetingDetectState>();
}

}  // namespace

bool mute_source(shell::App& app) {
  auto st = state(app);
  if (!st) return false;
  bool muted = st->with([&](MeetingDetect& m) {
    if (!m.detection || !m.detection->can_mute) return false;
    // The key comes from the live detection, so it is stored before the detection is cleared.
    m.muted.insert(m.detection->key);
    m.clear_detection();
    save_meeting_settings(app, m);
    return true;
  });
  if (muted) hide_meeting_overlay(app);
  return muted;
}

Result<Reply> cmd_set_meeting_detection_enabled(CommandCall& c) {
  bool enabled = c.args.boolean("enabled");
  if (auto st = state(c.app)) {
    st->with([&](MeetingDetect& m) {
      m.enabled = enabled;
      // Switching off drops the live detection as well, so nothing stays marked as shown while no
      // pass watches for meetings.
      if (!enabled) m.clear_detection();
      save_meeting_settings(c.app, m);
    });
  }
  if (!enabled) hide_meeting_overlay(c.app);
  return null_reply();
}

Result<Reply> cmd_get_detected_meeting(CommandCall& c) {
  auto st = state(c.app);
  if (!st) return null_reply();
  return Reply(st->with([](const MeetingDetect& m) -> Json {
    return m.shown ? detected_meeting_snapshot(m) : Json(nullptr);
  }));
}

// Closing counts as a dismissal of the application only for the plain overlay of a source that can
// be muted. When a question is already up, or nothing can be muted, it goes straight to the
// dismissal below.
Result<Reply> cmd_close_meeting_overlay(CommandCall& c) {
  if (auto st = state(c.app)) {
    std::optional<Json> ask;
    st->with([&](MeetingDetect& m) {
      if (!m.shown || m.ask_mute || m.ended || !m.detection || !m.detection->can_mute) return;
      auto& count = m.dismissals[m.detection->key];
      // The old count decides: closes with 0 and 1 before them just dismiss, the one with 2 asks,
      // and from 3 on they dismiss again. The limit check keeps the count from wrapping to 0 and
      // asking anew.
      uint32_t previous = count;
      if (count < std::numeric_limits<uint32_t>::max()) ++count;
      save_meeting_settings(c.app, m);
      // The third close of the same application asks whether to mute it instead.
      if (previous == 2) {
        // Set before the snapshot is taken, so that the event carries the question.
        m.ask_mute = true;
        ask = detected_meeting_snapshot(m);
      }
    });
    // Returning here keeps the overlay open to show the question instead of dismissing it.
    if (ask) {
      emit_meeting_detected(c.app, *ask);
      return null_reply();
    }
  }
  meeting_overlay_dismiss(c.app);
  return null_reply();
}

Result<Reply> cmd_answer_meeting_mute_ask(CommandCall& c) {
  // If muting is chosen but nothing can be muted any more, this falls through to a plain
  // dismissal, so the overlay goes away either way.
  if (c.args.boolean("mute") && mute_source(c.app)) return null_reply();
  meeting_overlay_dismiss(c.app);
  return null_reply();
}

Result<Reply> cmd_answer_meeting_ended(CommandCall& c) {
  auto st = state(c.app);
  if (c.args.boolean("ended")) {
    if (st) st->with([](MeetingDetect& m) { m.clear_detection(); });
    hide_meeting_overlay(c.app);
    return null_reply();
  }
  if (!st) return null_reply();
  // Declining keeps the overlay and takes the question back. ended_declined stops the loop from
  // asking again during the same absence; it is reset once the meeting is detected again.
  auto snapshot = st->with([](MeetingDetect& m) -> std::optional<Json> {
    if (!m.shown) return std::nullopt;
    m.ended = false;
    m.ended_declined = true;
    return detected_meeting_snapshot(m);
  });
  if (snapshot) emit_meeting_detected(c.app, *snapshot);
  return null_reply();
}

Result<Reply> cmd_mute_meeting_source(CommandCall& c) {
  return Reply(Json(mute_source(c.app)));
}

// A key without a known label is left out of the answer but stays muted.
Result<Reply> cmd_get_muted_meeting_sources(CommandCall& c) {
  Json out = Json::array();
  if (auto st = state(c.app)) {
    st->with([&](const MeetingDetect& m) {
      for (const auto& key : m.muted)
        if (auto label = meeting_source_label(key))
          out.push_back({{"key", key}, {"label", std::string(*label)}});
    });
  }
  return Reply(std::move(out));
}

Result<Reply> cmd_unmute_meeting_source(CommandCall& c) {
  auto key = c.args.str("key");
  if (auto st = state(c.app)) {
    st->with([&](MeetingDetect& m) {
      // Saves only when the key was really muted; an unknown key changes nothing.
      if (m.muted.erase(key)) save_meeting_settings(c.app, m);
    });
  }
  return null_reply();
}

Result<Reply> cmd_save_meeting_overlay_position(CommandCall& c) {
  save_meeting_overlay_position(c.app, c.args.f64("x"), c.args.f64("y"));
  return null_reply();
}

Result<Reply> cmd_get_recording_end_ask(CommandCall& c) {
  return Reply(end_question_json(pending_recording_end_ask(c.app)));
}

Result<Reply> cmd_answer_recording_end_ask(CommandCall& c) {
  answer_recording_end_ask(c.app, c.args.str("answer"));
  return null_reply();
}

// Only the microphone's state is looked up; the other two are fixed answers.
Result<Reply> cmd_check_permissions(CommandCall&) {
  return Reply(Json{
      {"microphone", microphone_consent()}, {"screen", "granted"}, {"accessibility", "denied"}});
}

// The outcome of opening the sound page is discarded, so a microphone request answers null even if
// that fails, unlike cmd_open_permission_settings. Kinds other than these two are an error.
Result<Reply> cmd_request_permission(CommandCall& c) {
  auto kind = c.args.str("kind");
  if (kind == "microphone") {
    (void)settings_opener(c.app).open(SettingsPage::Sound);
    return null_reply();
  }
  if (kind == "screen") return null_reply();
  return error("unknown_kind");
}

Result<Reply> cmd_open_permission_settings(CommandCall& c) {
  auto page = settings_page_for(c.args.str("kind"));
  if (!page) return error("unknown_kind");
  auto opened = settings_opener(c.app).open(*page);
  if (!opened) return opened.error();
  return null_reply();
}

}  // namespace vantor::meeting_detect
