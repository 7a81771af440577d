/*
 * Folds capture lines and client events into one TrayStatus, which the panel page reads as a JSON
 * snapshot. Listeners may run on different threads, so the status is changed and copied under the
 * mutex of TrayStatusState, while the busy flag beside it is atomic. A stopped recording can also
 * bring the main window up, when low-memory mode has left no panel to show the result.
 */
#include "tray/status.hpp"

#include <string>

#include "after_stop/flow.hpp"
#include "core/log.hpp"
#include "surface/main_reveal.hpp"
#include "tray/low_memory.hpp"
#include "tray/panel.hpp"

namespace vantor::tray {
namespace {

// Returns a view into the caller's text, so that text must outlive it; a blank line gives an empty
// view.
std::string_view trim(std::string_view s) {
  const char* ws = " \t\r\n\f\v";
  const auto b = s.find_first_not_of(ws);
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

bool starts_with(std::string_view s, std::string_view p) {
  // substr clamps to the length of s, so a text shorter than the prefix compares unequal instead
  // of being read past its end.
  return s.substr(0, p.size()) == p;
}

const char* phase_name(Phase p) {
  switch (p) {
    case Phase::Recording:
      return "recording";
    case Phase::Processing:
      return "processing";
    case Phase::Idle:
      break;
  }
  return "idle";
}

shell::Json error_value(CaptureError e) {
  switch (e) {
    case CaptureError::Microphone:
      return "microphone";
    case CaptureError::Screen:
      return "screen";
    case CaptureError::Generic:
      return "generic";
    case CaptureError::None:
      break;
  }
  return nullptr;
}

// Whether the widget is not showing the after-stop flow, so nothing else will bring the user
// back to the program after the recording.
bool after_stop_not_showing(shell::App& app) {
  // A disabled flow counts as not showing, whatever phase it is in; otherwise Live and Hidden do.
  auto flags = after_stop::session_flags(app);
  if (!flags.enabled) return true;
  auto phase = after_stop::current_state(app).phase;
  return phase == after_stop::Phase::Live || phase == after_stop::Phase::Hidden;
}

}  // namespace

void apply_capture_line(TrayStatus& st, std::string_view raw, bool low_memory_without_panel) {
  const auto line = trim(raw);
  // Accepts the bare word or the word plus a space, so "STATUS recordings" does not match. A new
  // recording starts with the error and both warnings cleared.
  if (line == "STATUS recording" || starts_with(line, "STATUS recording ")) {
    st.phase = Phase::Recording;
    st.error = CaptureError::None;
    st.mic_silent = false;
    st.screen_interrupted = false;
  } else if (line == "WARN screen_interrupted") {
    st.screen_interrupted = true;
  } else if (line == "STATUS mic_recovered") {
    st.mic_silent = false;
  } else if (line == "WARN mic_silent") {
    st.mic_silent = true;
  } else if (starts_with(line, "STATUS processing")) {
    st.phase = Phase::Processing;
    st.error = CaptureError::None;
  } else if (starts_with(line, "STATUS stopped")) {
    // The client is forgotten with the recording, but the two warnings stay until the next "STATUS
    // recording".
    st.client.reset();
    st.phase = Phase::Idle;
    st.error = CaptureError::None;
  } else if (starts_with(line, "ERROR ")) {
    auto rest = line.substr(6);
    // With "ERROR mic_permission denied" the code is "mic_permission"; without a space, find gives
    // npos and the whole rest is the code.
    auto code = rest.substr(0, rest.find(' '));
    // These two codes leave the phase alone: the recording still counts as running.
    if (code == "aec3_failed" || code == "vad_failed") return;
    st.phase = Phase::Idle;
    // The phase has already gone to Idle; the error is stored just for a panel that does not exist
    // yet and will ask for it on opening.
    if (!low_memory_without_panel) return;
    if (code == "mic_permission")
      st.error = CaptureError::Microphone;
    else if (code == "screen_permission")
      st.error = CaptureError::Screen;
    else
      st.error = CaptureError::Generic;
  } else if (starts_with(line, "TERMINATED")) {
    // Acts only during Recording, so an end of the process while Processing keeps that phase until
    // "STATUS stopped" or an error arrives.
    if (st.phase == Phase::Recording) {
      st.client.reset();
      st.phase = Phase::Idle;
    }
  }
}

void on_capture_event_for_tray(shell::App& app, const shell::Json& payload) {
  if (!payload.is_string()) return;
  const auto& text = payload.get_ref<const std::string&>();
  const bool low_memory = low_memory_mode(app);
  // Read once, before the status changes, so that keeping the error and revealing the main window
  // rest on the same answer.
  const bool panel_existed = app.get_window(kPanelLabel) != nullptr;
  if (auto st = app.states().try_get<TrayStatusState>()) {
    std::lock_guard lock(st->mu);
    apply_capture_line(st->status, text, low_memory && !panel_existed);
  }
  // The reveal needs three things together: a stopped recording, low-memory mode and no panel. The
  // status lock is already released here, so the calls below run without it.
  if (!starts_with(text, "STATUS stopped") || panel_existed || !low_memory) return;
  if (!after_stop_not_showing(app)) return;
  if (log::enabled(log::Level::Info)) log::info(log::kCapture, "main_reveal via=tray_lowmem");
  surface::request_main_reveal(app);
}

void on_recording_client_for_tray(shell::App& app, const shell::Json& payload) {
  auto st = app.states().try_get<TrayStatusState>();
  if (!st) return;
  std::lock_guard lock(st->mu);
  // A null or unparsable payload means that there is no client any more.
  if (payload.is_null() || payload.is_discarded())
    st->status.client.reset();
  else
    st->status.client = payload;
}

void on_tray_panel_busy(shell::App& app, const shell::Json& payload) {
  auto st = app.states().try_get<TrayStatusState>();
  if (!st) return;
  // Anything but a JSON true counts as not busy.
  st->panel_busy.store(payload.is_boolean() && payload.get<bool>());
}

shell::Json tray_panel_snapshot(shell::App& app) {
  // Copies the status under the lock and builds the JSON after it. Clearing the stored error in
  // the same locked step means two snapshots can't both report it: the second one gives null.
  TrayStatus s;
  if (auto st = app.states().try_get<TrayStatusState>()) {
    std::lock_guard lock(st->mu);
    s = st->status;
    st->status.error = CaptureError::None;
  }
  shell::Json out = shell::Json::object();
  out["phase"] = phase_name(s.phase);
  out["micSilent"] = s.mic_silent;
  out["screenInterrupted"] = s.screen_interrupted;
  out["client"] = s.client ? *s.client : shell::Json(nullptr);
  out["error"] = error_value(s.error);
  return out;
}

Result<shell::Reply> tray_panel_snapshot_command(shell::CommandCall& call) {
  return shell::Reply{tray_panel_snapshot(call.app)};
}

}  // namespace vantor::tray
