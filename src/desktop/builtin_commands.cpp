/*
 * Implements commands that need little beyond the app object: exit and restart, start-up facts,
 * the recordings folder, a log line and parts of the meeting detection state.
 * bind_builtin_commands ties the bodies, longer ones as functions and short ones as lambdas, to
 * their names. Meeting state is looked up with try_get at each call, so a command still answers
 * when that state is not registered.
 */
#include "desktop/builtin_commands.hpp"

#include <cmath>

#include "core/log.hpp"
#include "meeting_detect/overlay_ops.hpp"
#include "meeting_detect/state.hpp"

namespace vantor::desktop {

using shell::CommandCall;
using shell::Json;
using shell::Reply;

// Compares whole arguments, so "--autostarted=1" does not count.
bool has_autostarted_arg(const std::vector<std::string>& args) {
  for (const auto& a : args)
    if (a == "--autostarted") return true;
  return false;
}

namespace {

Result<Reply> null_reply() {
  return Reply(Json(nullptr));
}

// The check for an empty local data folder comes before the directory is created, so nothing is
// made on disk without a base folder.
Result<Reply> reveal_recordings_dir(CommandCall& c) {
  auto dir = c.app.paths().recordings_dir();
  if (c.app.paths().local_data().empty()) return error("recordings_dir_unavailable");
  if (!AppPaths::create_private_dirs(dir)) return error("recordings_dir_unavailable");
  if (!c.app.reveal_path(dir)) return error("reveal_recordings_failed");
  return null_reply();
}

Result<Reply> launch_elapsed_ms(CommandCall& c) {
  auto now = c.app.clock()->now();
  auto start = c.app.launch_instant();
  // Without this guard a negative difference, cast to uint64_t, would turn into a huge number.
  // Otherwise the cast truncates: 1999 microseconds give 1.
  if (now < start) return Reply(Json(uint64_t{0}));
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - start).count();
  return Reply(Json(static_cast<uint64_t>(ms)));
}

Result<Reply> set_meeting_detection_onboarding(CommandCall& c) {
  bool active = c.args.boolean("active");
  if (auto st = c.app.states().try_get<meeting_detect::MeetingDetectState>()) {
    st->with([&](meeting_detect::MeetingDetect& m) {
      // The flag and the clearing share one with call; the overlay is hidden after it returns, and
      // also when no state is registered.
      m.onboarding = active;
      if (active) m.clear_detection();
    });
  }
  if (active) meeting_detect::hide_meeting_overlay(c.app);
  return null_reply();
}

Result<Reply> set_recording_planned_end(CommandCall& c) {
  double started = c.args.f64("startedAtMs");
  double end = c.args.f64("endMs");
  bool from_schedule = c.args.boolean("fromSchedule");
  // Unusable times are ignored, not refused: an end of 0 or a NaN keeps the earlier plan, and the
  // caller still gets null.
  if (std::isfinite(started) && std::isfinite(end) && end > 0) {
    if (auto st = c.app.states().try_get<meeting_detect::RecordingEndAskState>()) {
      st->with([&](meeting_detect::RecordingEndAsk& a) {
        a.plan = meeting_detect::PlannedEnd{started, end, from_schedule};
      });
    }
  }
  return null_reply();
}

}  // namespace

void bind_builtin_commands(Dispatcher& d) {
  d.bind("quit_app", [](CommandCall& c) -> Result<Reply> {
    c.app.request_exit(0);
    return null_reply();
  });
  d.bind("restart_app", [](CommandCall& c) -> Result<Reply> {
    c.app.restart();
    return null_reply();
  });
  d.bind("is_autostart_launch", [](CommandCall& c) -> Result<Reply> {
    return Reply(Json(has_autostarted_arg(c.app.args())));
  });
  d.bind("reveal_recordings_dir", reveal_recordings_dir);
  d.bind("log_recording_recovery", [](CommandCall& c) -> Result<Reply> {
    // Checking the level first avoids building the text when it would not be logged.
    if (log::enabled(log::Level::Info))
      log::info(log::kCapture, "recording_recovery " + c.args.str("message"));
    return null_reply();
  });
  d.bind("launch_elapsed_ms", launch_elapsed_ms);
  d.bind("get_meeting_detection_enabled", [](CommandCall& c) -> Result<Reply> {
    auto st = c.app.states().try_get<meeting_detect::MeetingDetectState>();
    // With no detection state registered, detection is reported as enabled.
    if (!st) return Reply(Json(true));
    return Reply(Json(st->with([](meeting_detect::MeetingDetect& m) { return m.enabled; })));
  });
  d.bind("set_meeting_detection_onboarding", set_meeting_detection_onboarding);
  d.bind("dismiss_meeting_overlay", [](CommandCall& c) -> Result<Reply> {
    meeting_detect::meeting_overlay_dismiss(c.app);
    return null_reply();
  });
  d.bind("set_recording_planned_end", set_recording_planned_end);
}

}  // namespace vantor::desktop
