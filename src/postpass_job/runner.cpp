/*
 * Carries one recording through the post-pass pipeline and hands back its output and quality
 * flags. When the caller asks for it, the run first waits out an active call, and only then does
 * the clock for the total time start. Status lines from the pipeline go out as they come, through
 * the reporter, and the stage times follow as one event after the pipeline returns. The call probe
 * and the pipeline come in through the deps, so both can be replaced.
 */
#include "postpass_job/runner.hpp"

#include "core/log.hpp"
#include "meeting_detect/detection.hpp"
#include "postpass/durations.hpp"
#include "postpass_job/call_wait.hpp"
#include "recording/capture_link.hpp"
#include "recording/capture_status.hpp"

namespace vantor::postpass_job {

RunnerDeps default_runner_deps() {
  RunnerDeps d;
  d.is_call_active = [](shell::App& app) { return meeting_detect::is_call_active(app); };
  d.run = postpass::run_postpass;
  return d;
}

namespace {

void hold_for_call(shell::App& app, const std::string& path,
                   const std::optional<std::string>& family, const RunnerDeps& deps) {
  if (!call_wait_applies(postpass::wav_duration_secs(path))) return;
  auto clock = app.clock();
  // The callbacks borrow this function's arguments, so the env must not outlive this call. A
  // missing exit flag reads as no exit pending.
  CallWaitEnv env{
      *clock, [&] { return deps.is_call_active(app); },
      [&] { return recording::pending_exit_flag(app).value_or(false); },
      [&] { recording::publish_capture_status(app, "STATUS postpass_waiting_call", family); }};
  auto wait = wait_for_call(env);
  // No call means nothing was held back, so no record is written.
  if (wait.outcome == WaitOutcome::NoCall) return;
  log::info(log::kCapture,
            "postpass_deferred outcome=" + std::string(wait_outcome_name(wait.outcome)) +
                " waited_s=" + std::to_string(wait.waited_s) + " family=" + family.value_or("-"));
}

}  // namespace

RunnerOutput postpass_runner(shell::App& app, const std::string& path,
                             const std::optional<std::string>& family, bool wait_for_call,
                             bool fused, const RunnerDeps& deps) {
  if (wait_for_call) hold_for_call(app, path, family, deps);

  auto clock = app.clock();
  const auto started = clock->now();
  postpass::PostpassReporter reporter(
      [&app, family](const std::string& line) {
        recording::publish_capture_status(app, line, family);
      },
      clock, started);
  postpass::PostpassOptions options;
  options.fused = fused;
  auto result = deps.run(path, options, reporter);
  auto total = std::chrono::duration_cast<std::chrono::milliseconds>(clock->now() - started);
  // A zero or negative span becomes 0, since casting a negative count to unsigned would give a
  // huge number.
  const uint64_t total_ms = total.count() > 0 ? static_cast<uint64_t>(total.count()) : 0;
  (void)recording::emit_capture_event(
      app, "STATUS post_pass_timing " + std::to_string(result.aec_ms) + " " +
               std::to_string(result.vad_ms) + " " + std::to_string(result.resample_ms) + " " +
               std::to_string(result.flac_ms) + " " + std::to_string(total_ms));
  return {std::move(result.output), std::move(result.quality_flags)};
}

}  // namespace vantor::postpass_job
