// The one after-stop flow of the process: its state behind the after-stop lock, the flags that
// shape the next stop, the feed that steps and publishes, the 250 ms worker, and the commands.
#pragma once

#include <atomic>
#include <mutex>
#include <optional>

#include "after_stop/machine.hpp"
#include "shell/app.hpp"
#include "shell/command.hpp"

namespace vantor::after_stop {

struct SessionFlags {
  bool enabled = false;
  bool ask_client = false;
  bool reflect = false;
  bool stopped_here = false;
};

// A registered shared state.
struct AfterStopFlow {
  std::mutex mu;  // the after-stop lock
  State state;
  SessionFlags session;
  std::atomic<bool> default_enabled{false};
  std::atomic<bool> default_ask_client{false};
  std::atomic<bool> default_reflect{false};
  std::atomic<bool> worker_running{false};
  std::once_flag anchor_once;
  Clock::Steady anchor;
};

void register_after_stop(shell::App& app);
AfterStopFlow& flow(shell::App& app);

// Milliseconds since the flow's anchor (set at first use); 0 before it.
uint64_t after_stop_now(shell::App& app);

// Steps the flow with one event; stores, logs and publishes only a changed state.
void feed_after_stop_event(shell::App& app, const Event& event);
// A recording stopped: Stopped built from the session flags read in the same hold of the lock
// as the step, so a report or a new recording between the two cannot mix flag sets. Answers
// whether the flow was enabled.
bool feed_after_stop_stopped(shell::App& app, std::optional<std::string> family, bool upload);
// A recording started: default flags become the session's, then Begin.
void after_stop_recording_started(shell::App& app);
void ensure_after_stop_worker(shell::App& app);

State current_state(shell::App& app);
SessionFlags session_flags(shell::App& app);

// Commands.
Result<shell::Reply> after_stop_get(shell::CommandCall& c);
Result<shell::Reply> after_stop_report(shell::CommandCall& c);

// A report as the front end sends it; the error text names what does not parse.
struct Report {
  std::string type;
  SessionFlags flags;  // configure, configureDefault
  std::optional<std::string> family;
  UploadOutcome outcome = UploadOutcome::Saved;
  bool value = false;  // shortAnswer.save, reflectDone.ok
};
// `repeated`: the keys that stood twice in the report's object (its JSON keeps the last); a
// known one is an error.
Result<Report> parse_report(const shell::Json& j, const std::vector<std::string>& repeated = {});
void apply_after_stop_report(shell::App& app, const Report& r, std::optional<uint64_t> generation);

}  // namespace vantor::after_stop
