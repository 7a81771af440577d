/*
 * Ends a recording and, with it, the process. The timeline is frozen under the lock first, which
 * fixes the recorded length that decide_drift compares with each track's summary. The joins must
 * come before the summaries are read and the files are merged, because the writer threads fill
 * both.
 */
#include <cstdio>
#include <string>

#include "dsp/drift.hpp"
#include "dsp/samples.hpp"
#include "helper/recording.hpp"
#include "wav/merge.hpp"

namespace vantor::capture {

void finish_recording(const Options& options, SharedState& shared,
                      std::vector<TrackThreads>& tracks,
                      const std::vector<std::string>& temp_paths) {
  int64_t recorded = 0;
  {
    std::lock_guard lock(shared.mu);
    Timeline& t = shared.timeline;
    t.stopped = true;
    // During a pause the end is the moment it began, as the running pause is not yet in
    // paused_total: start 0, paused_total 10 and a pause begun at 50 give 40.
    const int64_t end = t.paused ? *t.paused : shared.clock.now_ticks();
    recorded = end - t.start - t.paused_total;
  }
  shared.stop_capture.store(true);

  std::optional<MergeInput> mic, system;
  for (auto& t : tracks) {
    if (t.capture.joinable()) t.capture.join();
    if (t.writer.joinable()) t.writer.join();
    // Stays empty when the writer left no summary.
    std::optional<double> correction;
    if (const auto& summary = *t.summary) {
      const DriftDecision d = decide_drift(
          recorded, TrackLength{summary->has_position, summary->next_position, summary->frames});
      correction = d.correction;
      if (d.report) {
        char line[96];
        std::snprintf(line, sizeof line, "drift %s: %+.1f ppm, %s", track_name(t.kind).data(),
                      d.ppm, d.correction ? "corrected" : "left as is");
        shared.console.log_diag(line);
      }
    }
    auto& slot = t.kind == TrackKind::Mic ? mic : system;
    if (!slot) slot = MergeInput{t.temp_path, correction};
  }

  if (!shared.audio_written.load()) {
    delete_temp_tracks(temp_paths);
    shared.console.exit_with_error("stopped_early", "recording stopped before capture began");
  }
  auto merged = merge_tracks(options.out, mic, system);
  // The temporary tracks stay on disk here, so recovery mode can still merge them.
  if (!merged.ok()) {
    shared.console.exit_with_error("finalize_failed",
                                   "merge failed (" + std::string(merged.error().kind) + ")");
  }
  if (!options.keep_temps) delete_temp_tracks(temp_paths);
  shared.console.emit_line("STATUS stopped " + options.out);
  shared.console.exit_process(0);
}

}  // namespace vantor::capture
