/*
 * Gives the rest of the recording code its access to the shared states: the helper's slot, the
 * session families, the exit flag, the client and the clock. Apart from capture_link, the
 * accessors look a state up with try_get and answer with a neutral value when it is not
 * registered. Words for the helper go through the slot's lock, and the outcome tells a word that
 * was delivered from one that had nowhere to go. The JSON functions fix the shape in which the
 * client and the clock leave the program.
 */
#include "recording/capture_link.hpp"

namespace vantor::recording {

void register_capture_link(shell::App& app) {
  app.states().emplace<CaptureLink>();
}

CaptureLink& capture_link(shell::App& app) {
  return app.states().get<CaptureLink>();
}

Result<WriteOutcome> write_capture_stdin(shell::App& app, const std::string& bytes) {
  auto st = app.states().try_get<RecordingState>();
  if (!st) return WriteOutcome{false};
  // Check and write share one hold of the lock, so the slot cannot change between finding the
  // child and writing to it.
  return st->with([&](RecordingSlot& slot) -> Result<WriteOutcome> {
    switch (slot.kind) {
      case RecordingSlot::Kind::Idle:
        return WriteOutcome{false};
      case RecordingSlot::Kind::Starting:
        // There is no child to write to yet, so a stop is remembered as a flag instead. The match
        // is on the exact bytes; a pause or resume in this phase is dropped.
        if (bytes == "stop\n") capture_link(app).stop_requested_while_starting = true;
        return WriteOutcome{false};
      case RecordingSlot::Kind::Running:
        if (!slot.child) return WriteOutcome{false};
        // A failed write is an error, unlike written=false, which means there was no running child
        // to receive the bytes.
        if (!slot.child->write_stdin(bytes)) return error("Broken pipe (os error 32)");
        return WriteOutcome{true};
    }
    return WriteOutcome{false};
  });
}

bool is_recording(shell::App& app) {
  auto st = app.states().try_get<RecordingState>();
  if (!st) return false;
  return st->with([](RecordingSlot& s) { return s.kind == RecordingSlot::Kind::Running; });
}

void note_session_family(shell::App& app, const std::string& family) {
  if (auto link = app.states().try_get<CaptureLink>())
    link->session_families.with([&](std::set<std::string>& s) { s.insert(family); });
}

bool is_session_family(shell::App& app, const std::string& family) {
  auto link = app.states().try_get<CaptureLink>();
  return link && link->session_families.with(
                     [&](const std::set<std::string>& s) { return s.count(family) > 0; });
}

// Nothing means the state is not registered, which callers may treat differently from a registered
// flag that is false.
std::optional<bool> pending_exit_flag(shell::App& app) {
  auto st = app.states().try_get<PendingExitState>();
  if (!st) return std::nullopt;
  return st->pending.load();
}

OptClient current_recording_client(shell::App& app) {
  auto st = app.states().try_get<RecordingClientState>();
  if (!st) return std::nullopt;
  return st->snapshot();
}

shell::Json client_json(const OptClient& c) {
  if (!c) return nullptr;
  shell::Json j = shell::Json::object();
  j["id"] = c->id;
  j["label"] = c->label;
  j["avatar"] = c->avatar;
  return j;
}

OptClient client_from_json(const shell::Json& j) {
  // The argument reader also accepts the three fields as an array, in order.
  if (j.is_array() && j.size() == 3 && j[0].is_string() && j[1].is_string() && j[2].is_string())
    return RecordingClient{j[0].get<std::string>(), j[1].get<std::string>(),
                           j[2].get<std::string>()};
  if (!j.is_object()) return std::nullopt;
  // Absent fields become empty strings, so an empty object still yields a client; null and other
  // non-objects yield none.
  return RecordingClient{j.value("id", ""), j.value("label", ""), j.value("avatar", "")};
}

void emit_recording_client(shell::App& app, const OptClient& client) {
  (void)app.emit("vantor-recording-client", client_json(client));
}

void reset_recording_clock(shell::App& app, double started_at_ms) {
  auto st = app.states().try_get<RecordingClockState>();
  if (!st) return;
  st->with([&](std::optional<RecordingClock>& c) {
    // The whole value is replaced, so a pause left from an earlier recording cannot carry over.
    c = RecordingClock{started_at_ms, false, {}, 0};
  });
}

shell::Json clock_json(const std::optional<RecordingClock>& c) {
  if (!c) return nullptr;
  shell::Json j = shell::Json::object();
  j["startedAtMs"] = c->started_at_ms;
  j["paused"] = c->paused;
  j["pausedAtMs"] = c->paused_at_ms ? shell::Json(*c->paused_at_ms) : shell::Json(nullptr);
  j["pausedTotalMs"] = c->paused_total_ms;
  return j;
}

}  // namespace vantor::recording
