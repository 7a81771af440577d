// The program's side of the capture helper: the spawner, the early-stop flag, the wiring to
// the rest of the program, and the operations every recording step uses on the shared states.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/child_process.hpp"
#include "recording/hooks.hpp"
#include "recording/states.hpp"
#include "shell/app.hpp"

namespace vantor::recording {

// Level forwarding's process-wide values: they outlive a recording.
struct LevelForwarding {
  std::mutex pair_mu;
  std::optional<float> pair_slot;
  std::mutex cache_mu;
  std::optional<Clock::Steady> cache_filled;
  std::vector<std::string> cache_labels;
};

// A registered state.
struct CaptureLink {
  platform::Spawner spawner;
  std::atomic<bool> stop_requested_while_starting{false};
  RecordingHooks hooks;
  LevelForwarding levels;
  // Families this process recorded or post-processed: their files are live work, not leftovers
  // of an earlier run, so start-up recovery leaves them alone.
  Locked<std::set<std::string>> session_families;
};

// Registers the recording states the program needs beyond the start-up eight.
void register_capture_link(shell::App& app);
CaptureLink& capture_link(shell::App& app);

struct WriteOutcome {
  bool written = false;
};
// Sends bytes to the helper's stdin under the slot lock (see the slot's rules).
Result<WriteOutcome> write_capture_stdin(shell::App& app, const std::string& bytes);
bool is_recording(shell::App& app);
void note_session_family(shell::App& app, const std::string& family);
bool is_session_family(shell::App& app, const std::string& family);
std::optional<bool> pending_exit_flag(shell::App& app);
OptClient current_recording_client(shell::App& app);
void emit_recording_client(shell::App& app, const OptClient& client);
void reset_recording_clock(shell::App& app, double started_at_ms);

shell::Json client_json(const OptClient& c);
OptClient client_from_json(const shell::Json& j);
shell::Json clock_json(const std::optional<RecordingClock>& c);

}  // namespace vantor::recording
