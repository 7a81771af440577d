/*
 * Bodies of the commands that stop, pause and resume the helper, set or read the client and the
 * clock, and measure a recording file. Stop, pause and resume send a word to the helper's stdin,
 * and the clock follows only a word that was really delivered. A failed write goes back to the
 * caller as an error before the clock is touched.
 */
#include "recording/control_commands.hpp"

#include <algorithm>

#include "recording/capture_link.hpp"
#include "recording/path_guard.hpp"

namespace vantor::recording {
namespace {

Result<shell::Reply> null_reply() {
  return shell::Reply(shell::Json(nullptr));
}

double now_ms(shell::App& app) {
  return static_cast<double>(app.clock()->unix_ms());
}

}  // namespace

Result<shell::Reply> stop_recording(shell::CommandCall& c) {
  // Whether the word was delivered is not checked: stopping while idle succeeds, and stopping
  // during start-up leaves the request flag behind.
  auto w = write_capture_stdin(c.app, "stop\n");
  if (!w) return w.error();
  return null_reply();
}

Result<shell::Reply> pause_recording(shell::CommandCall& c) {
  auto w = write_capture_stdin(c.app, "pause\n");
  if (!w) return w.error();
  if (w->written) {
    if (auto st = c.app.states().try_get<RecordingClockState>()) {
      double now = now_ms(c.app);
      st->with([&](std::optional<RecordingClock>& clock) {
        // A repeated pause keeps the first timestamp; overwriting it would lose the part of the
        // pause already spent.
        if (clock && !clock->paused) {
          clock->paused = true;
          clock->paused_at_ms = now;
        }
      });
    }
  }
  return null_reply();
}

Result<shell::Reply> resume_recording(shell::CommandCall& c) {
  auto w = write_capture_stdin(c.app, "resume\n");
  if (!w) return w.error();
  if (w->written) {
    if (auto st = c.app.states().try_get<RecordingClockState>()) {
      double now = now_ms(c.app);
      st->with([&](std::optional<RecordingClock>& clock) {
        if (clock && clock->paused) {
          // Paused at 1000 and resumed at 4000, the clock adds 3000 to its paused total. The stamp
          // is taken out before the sum, so the same pause cannot be counted twice.
          auto p = clock->paused_at_ms;
          clock->paused_at_ms.reset();
          // A clock set back during the pause adds nothing rather than a negative span.
          if (p) clock->paused_total_ms += std::max(now - *p, 0.0);
          clock->paused = false;
        }
      });
    }
  }
  return null_reply();
}

Result<shell::Reply> recording_clock(shell::CommandCall& c) {
  auto st = c.app.states().try_get<RecordingClockState>();
  if (!st) return null_reply();
  return shell::Reply(clock_json(st->snapshot()));
}

Result<shell::Reply> set_recording_client(shell::CommandCall& c) {
  OptClient client;
  // Leaving the argument out clears the client, as does a value that does not parse as one.
  if (auto j = c.args.opt("client")) client = client_from_json(*j);
  if (auto st = c.app.states().try_get<RecordingClientState>())
    st->with([&](OptClient& cur) { cur = client; });
  emit_recording_client(c.app, client);
  return null_reply();
}

Result<shell::Reply> get_recording_client(shell::CommandCall& c) {
  return shell::Reply(client_json(current_recording_client(c.app)));
}

Result<shell::Reply> recording_file_size(shell::CommandCall& c) {
  // The guard runs first, and the size is read from the path it returns, not from the raw
  // argument.
  auto path = guard_recording_path(c.app, c.args.str("path"));
  if (!path) return path.error();
  std::error_code ec;
  auto size = std::filesystem::file_size(*path, ec);
  if (ec) return error("recording_stat_failed");
  return shell::Reply(shell::Json(static_cast<uint64_t>(size)));
}

}  // namespace vantor::recording
