/*
 * Takes a recording through its stages in a fixed order, each stage working on the path the one
 * before handed on. In the fused mode the window energies travel beside that path, so the trim can
 * be planned without reading the samples again and carried out during resampling. Where energies
 * are lacking or the fused pass fails, the separate trim and resampling steps take over. Quality
 * flags gather along the way, and each timed stage stores its milliseconds in the result.
 */
#include "postpass/run_postpass.hpp"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>

#include "postpass/flac_stage.hpp"
#include "postpass/fused_trim.hpp"
#include "postpass/level_scan.hpp"
#include "resample/resample_to_16k.hpp"
#include "trim/energy_track.hpp"
#include "trim/trim_plan.hpp"
#include "trim/trim_silence.hpp"

namespace vantor::postpass {
namespace {

// Holds the clock by reference, so the clock must outlive the timer; a clock that ran backwards
// counts as 0 ms.
class StageTimer {
 public:
  explicit StageTimer(const Clock& clock) : clock_(clock), start_(clock.now()) {}
  uint64_t elapsed_ms() const {
    const auto d = clock_.now() - start_;
    if (d.count() < 0) return 0;
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
  }

 private:
  const Clock& clock_;
  Clock::Steady start_;
};

}  // namespace

PostpassResult run_postpass(const std::string& input, const PostpassOptions& options,
                            PostpassReporter& reporter) {
  const bool fused = options.fused;
  const auto report_line = [&reporter](const std::string& line) { reporter.line(line); };
  const std::string aec_out = aec::aec_output_path(input);
  PostpassResult result;

  // Scan.
  reporter.stage("postpass_scan");
  auto scan = scan_levels(input, fused);
  std::optional<trim::EnergyTrack> scan_energies;
  if (scan) {
    result.quality_flags = scan_flags(scan->mic, scan->system);
    if (fused && scan->energies) {
      // Closes the last, partly filled window, so that the plan can cover the end of the
      // recording.
      scan->energies->flush_window();
      scan_energies = std::move(scan->energies);
    }
  }

  // Echo cancellation.
  reporter.stage("postpass_aec");
  std::string trim_input = input;
  std::optional<trim::EnergyTrack> energies;
  {
    StageTimer timer(reporter.clock());
    std::optional<trim::EnergyTrack> aec_energies;
    if (fused) aec_energies = trim::EnergyTrack::for_file(input);
    const bool system_missing =
        scan && std::find(result.quality_flags.begin(), result.quality_flags.end(),
                          kSystemAudioMissing) != result.quality_flags.end();
    bool cancelled = false;
    // Without a scan or without system audio, cancellation is not attempted, and the branch below
    // reports it as failed all the same.
    if (scan && !system_missing) {
      cancelled = aec::cancel_echo(
                      input, aec_energies ? &*aec_energies : nullptr,
                      [&reporter](uint32_t pct) { reporter.aec_pct(pct); }, options.make_canceller)
                      .ok();
    }
    result.aec_ms = timer.elapsed_ms();
    if (cancelled) {
      trim_input = aec_out;
      if (aec_energies) {
        aec_energies->flush_window();
        energies = std::move(aec_energies);
      }
    } else {
      reporter.line("ERROR aec3_failed failover_raw");
      result.quality_flags.emplace_back(kAecFailed);
      // The energies must describe the very file that gets trimmed: the raw input here, the
      // echo-cancelled one above.
      if (fused) energies = std::move(scan_energies);
    }
  }

  // Silence trim: done here in the normal mode, only planned in the fused mode.
  reporter.stage("postpass_vad");
  // The fused mode without energies has nothing to plan from and trims like the normal mode.
  const bool normal_trim = !fused || !energies;
  std::string resample_input = trim_input;
  std::optional<trim::TrimPlan> plan;
  std::string vad_name;
  {
    StageTimer timer(reporter.clock());
    if (normal_trim) {
      resample_input = trim::trim_silence(trim_input, report_line);
    } else if (auto window = trim::EnergyTrack::for_file(trim_input)) {
      // If no plan comes back, resample_input is still trim_input, and the ordinary resampler
      // below takes it untrimmed.
      plan = trim::plan_silence_trim(energies->energies(), window->window());
      if (plan) vad_name = trim::vad_output_path(trim_input);
    }
    result.vad_ms = timer.elapsed_ms();
  }

  // Resampling.
  reporter.stage("postpass_resample");
  std::string final_wav;
  {
    StageTimer timer(reporter.clock());
    if (!plan) {
      final_wav = resample::resample_to_16k(resample_input, report_line);
    } else if (auto fused_out = fused_trim_resample(trim_input, vad_name, *plan)) {
      // Reported only after the pass has succeeded, because the fallback below trims anew with its
      // own reporting.
      reporter.line(trim::vad_trimmed_line(plan->dropped));
      final_wav = *fused_out;
    } else {
      // Starts over from trim_input with the two separate steps, whose time also counts as
      // resample_ms.
      reporter.line("ERROR fused_trim_failed " + fused_out.code());
      final_wav =
          resample::resample_to_16k(trim::trim_silence(trim_input, report_line), report_line);
    }
    result.resample_ms = timer.elapsed_ms();
  }

  // Needs the WAV, so it reads final_wav and not result.output, which may name a FLAC. It also
  // runs when echo cancellation failed, so both flags can appear together.
  if (measure_echo_leakage(final_wav)) result.quality_flags.emplace_back(kHighEchoLeakage);

  reporter.stage("postpass_flac");
  {
    StageTimer timer(reporter.clock());
    result.output = run_flac_stage(final_wav, reporter);
    result.flac_ms = timer.elapsed_ms();
  }
  return result;
}

}  // namespace vantor::postpass
