#include "recording/exit_deferral.hpp"

#include <cstdio>
#include <cstdlib>

#include "recording/capture_link.hpp"
#include "recording/capture_status.hpp"

namespace vantor::recording {
namespace {

void start_watchdog(shell::App& app, std::chrono::seconds delay) {
  auto clock = app.clock();
  // A pool thread of its own (the pool grows), so the wait never holds other work back.
  if (!app.pool().spawn([&app, clock, delay] {
        clock->sleep_for(delay);
        app.request_exit(0);
      })) {
    std::fprintf(stderr, "failed to spawn thread\n");
    std::abort();
  }
}

void publish_finalizing(shell::App& app) {
  const std::string line = "STATUS finalizing_on_exit";
  handle_capture_status_line(line, std::nullopt);
  (void)emit_capture_event(app, line);
}

}  // namespace

void on_run_event(shell::App& app, shell::RunEvent& event) {
  if (event.kind != shell::RunEvent::Kind::ExitRequested) return;
  bool recording = is_recording(app);
  auto* link = app.states().try_get<CaptureLink>().get();
  uint64_t in_flight = link ? link->hooks.postpass_in_flight() : 0;
  bool restart = event.code && *event.code == kRestartExitCode;
  auto flag = app.states().try_get<PendingExitState>();
  bool pending = flag ? flag->pending.load() : false;

  if (!recording && !restart && !pending && in_flight > 0 && flag) {
    if (!flag->pending.exchange(true)) {
      publish_finalizing(app);
      start_watchdog(app, kPostpassExitWatchdog);
      event.prevent_exit();
      return;
    }
  }
  if (recording && flag && !flag->pending.exchange(true)) {
    publish_finalizing(app);
    (void)write_capture_stdin(app, "stop\n");
    start_watchdog(app, kRecordingExitWatchdog);
    // A restart cannot be held back; the stop word still went out.
    if (!restart) event.prevent_exit();
  }
}

}  // namespace vantor::recording
