#include "recording/exit_deferral.hpp"

#include <cstdio>
#include <cstdlib>

#include "recording/capture_link.hpp"
#include "recording/capture_status.hpp"

namespace vantor::recording {
namespace {

void start_watchdog(shell::App& app, std::shared_ptr<PendingExitState> flag,
                    std::chrono::seconds delay) {
  auto clock = app.clock();
  const uint64_t deferral = flag->deferrals.fetch_add(1) + 1;
  // A pool thread of its own (the pool grows), so the wait never holds other work back.
  if (!app.pool().spawn([&app, flag, clock, delay, deferral] {
        clock->sleep_for(delay);
        // Only while its own hold lasts: a hold that ended (the work finished and asked for
        // the exit) or was followed by another one is not this watchdog's to end.
        if (flag->pending.load() && flag->deferrals.load() == deferral) app.request_exit(0);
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
      start_watchdog(app, flag, kPostpassExitWatchdog);
      event.prevent_exit();
      return;
    }
  }
  if (recording && flag && !flag->pending.exchange(true)) {
    publish_finalizing(app);
    (void)write_capture_stdin(app, "stop\n");
    start_watchdog(app, flag, kRecordingExitWatchdog);
    // A restart cannot be held back; the stop word still went out.
    if (!restart) event.prevent_exit();
  }
}

}  // namespace vantor::recording
