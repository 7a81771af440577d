/*
 * Carries a recording from the request to a running helper. The command passes the work to the
 * main thread and waits, or runs it in place under a flag; the session claims the shared slot,
 * derives file name and arguments from clock and mode, spawns the helper and moves the slot from
 * Starting to Running. Until that move, a failure has to put the slot back to Idle. Afterwards
 * come the draft, the widget and a pool task that listens to the helper.
 */
#include "recording/start.hpp"

#include <future>
#include <memory>

#include "recording/capture_link.hpp"
#include "recording/capture_status.hpp"
#include "recording/family.hpp"
#include "recording/listener.hpp"

namespace vantor::recording {
namespace {

// Shares ownership of the child, so it lives at least as long as the slot holds this object.
// Signal 9 cannot be caught, so a killed helper gets no chance to finish its file.
class ChildCapture final : public CaptureProcess {
 public:
  explicit ChildCapture(std::shared_ptr<platform::ChildProcess> c) : child_(std::move(c)) {}
  int pid() const override { return child_->pid(); }
  bool write_stdin(const std::string& bytes) override { return child_->write_stdin(bytes).ok(); }
  void kill() override { child_->kill(9); }

 private:
  std::shared_ptr<platform::ChildProcess> child_;
};

// Error returns between the claim and Running need this first; a slot left at Starting would make
// later starts answer "already_recording".
void release_slot(shell::App& app) {
  app.states().get<RecordingState>().with([](RecordingSlot& s) { s = RecordingSlot{}; });
}

}  // namespace

// Only "aec3" asks for a post-pass; "wav" records with the same option but without one. For
// example, "aec3" with fused_drift gives extension "wav", options "--wav" and "--fused-drift", and
// postpass true.
ModeChoice choose_mode(const std::optional<std::string>& mode, bool fused_drift) {
  ModeChoice m{"m4a", {}, false};
  if (mode == "aec3") {
    m = {"wav", {"--wav"}, true};
  } else if (mode == "wav") {
    m = {"wav", {"--wav"}, false};
  } else if (mode == "aec") {
    m = {"m4a", {"--voice-processing"}, false};
  } else if (mode == "mic-only") {
    m = {"m4a", {"--mic-only"}, false};
  } else if (mode == "system-only") {
    m = {"m4a", {"--system-only"}, false};
  }
  if (fused_drift) m.options.push_back("--fused-drift");
  return m;
}

Result<std::string> start_recording_session(shell::App& app, const std::optional<std::string>& mode,
                                            const OptClient& client) {
  auto& link = capture_link(app);
  const auto& hooks = link.hooks;
  // 1-2. Refusals, then the claim.
  if (hooks.after_stop_reflecting()) return error("dictation_in_progress");
  // Test and claim happen under one lock, so two starts at once cannot both find Idle. A stop
  // request left from before is cleared in the same step and cannot end the new recording.
  bool claimed = app.states().get<RecordingState>().with([&](RecordingSlot& s) {
    if (s.kind != RecordingSlot::Kind::Idle) return false;
    s.kind = RecordingSlot::Kind::Starting;
    link.stop_requested_while_starting = false;
    return true;
  });
  if (!claimed) return error("already_recording");
  // 3. The client of this recording, kept even when the start fails later.
  app.states().get<RecordingClientState>().with([&](OptClient& c) { c = client; });
  // 4. The recordings folder.
  if (app.paths().local_data().empty()) {
    release_slot(app);
    return error("could not resolve the local data folder");
  }
  auto dir = app.paths().recordings_dir();
  if (auto made = AppPaths::create_private_dirs(dir); !made) {
    release_slot(app);
    return made.error();
  }
  // 5-6. Name and arguments.
  auto started = static_cast<uint64_t>(app.clock()->unix_ms());
  auto choice = choose_mode(mode, hooks.perf_flag("vantor-perf-postpass-fused"));
  // A start at 1700000000000 ms in mode "wav" gives "recording-1700000000000.wav".
  auto path = (dir / ("recording-" + std::to_string(started) + "." + choice.extension)).string();
  auto family = recording_family(path);
  // Noted before the helper is spawned, since the recovery scan passes over this session's
  // families and could otherwise take fresh tracks for leftovers.
  if (family) note_session_family(app, *family);
  std::vector<std::string> args{"--out", path};
  args.insert(args.end(), choice.options.begin(), choice.options.end());
  // 7-8. The helper beside the program.
  const auto& helper = app.config().sidecar;
  if (helper.empty()) {
    release_slot(app);
    return error("sidecar vantor-capture is not configured");
  }
  auto spawned = link.spawner.spawn(helper, args);
  if (!spawned) {
    release_slot(app);
    return spawned.error();
  }
  // 9-10. Tied to the program by the spawner; the slot now owns the child.
  auto child = spawned->child;
  app.states().get<RecordingState>().with([&](RecordingSlot& s) {
    s.kind = RecordingSlot::Kind::Running;
    s.child = std::make_shared<ChildCapture>(child);
  });
  // 11-12. Clock, and a stop that arrived while starting.
  reset_recording_clock(app, static_cast<double>(started));
  // The flag is read and cleared in one step, so one request leads to one "stop" line.
  if (link.stop_requested_while_starting.exchange(false)) (void)write_capture_stdin(app, "stop\n");
  // 13-16. Draft, log, after-stop flow, widget.
  hooks.begin_draft(app, path, current_recording_client(app));
  log_capture_event("start", family);
  hooks.after_stop_recording_started(app);
  if (app.is_main_thread()) {
    hooks.show_widget_for_recording(app);
  } else {
    // The hook is copied into the task, which may run after this function has returned.
    auto show = hooks.show_widget_for_recording;
    app.run_on_main([&app, show] { show(app); });
  }
  // 17. The listener owns the helper's output from here on.
  auto events = spawned->events;
  bool postpass = choice.postpass;
  if (!app.pool().spawn([&app, events, family, postpass] {
        run_capture_listener(app, events, family, postpass);
      })) {
    std::fprintf(stderr, "failed to spawn thread\n");
    std::abort();
  }
  return path;
}

Result<shell::Reply> start_recording(shell::CommandCall& c) {
  auto mode = c.args.opt_str("mode");
  OptClient client;
  if (auto j = c.args.opt("client")) client = client_from_json(*j);
  auto& app = c.app;
  Result<std::string> out = error("receiving on a closed channel");
  if (capture_link(app).hooks.perf_flag("vantor-perf-async-start")) {
    out = start_recording_session(app, mode, client);
  } else {
    // A std::promise can only be moved; holding it through a shared_ptr keeps the lambda copyable.
    auto done = std::make_shared<std::promise<Result<std::string>>>();
    auto f = done->get_future();
    if (!app.run_on_main([&app, mode, client, done] {
          done->set_value(start_recording_session(app, mode, client));
        }))
      return error("the event loop is not running");
    try {
      out = f.get();
    } catch (const std::future_error&) {
      return error("receiving on a closed channel");
    }
  }
  if (!out) return out.error();
  return shell::Reply(shell::Json(out.value()));
}

}  // namespace vantor::recording
