/*
 * Merges the temporary tracks an earlier run left beside the output path, whichever of the two
 * exist, and ends the process.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "helper/recording.hpp"
#include "wav/merge.hpp"

namespace vantor::capture {
namespace {

bool exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

void finalize_temps(const std::string& out, Console& console) {
  const std::string mic = temp_track_path(out, TrackKind::Mic);
  const std::string sys = temp_track_path(out, TrackKind::System);
  const bool has_mic = exists(mic), has_sys = exists(sys);
  if (!has_mic && !has_sys) console.exit_with_error("no_temps", "no temp tracks to finalize");

  std::optional<MergeInput> mic_in, sys_in;
  // The recorded length is not known here, so no drift correction is given.
  if (has_mic) mic_in = MergeInput{mic, std::nullopt};
  if (has_sys) sys_in = MergeInput{sys, std::nullopt};
  auto merged = merge_tracks(out, mic_in, sys_in);
  if (!merged.ok()) {
    console.exit_with_error("finalize_failed",
                            "merge failed (" + std::string(merged.error().kind) + ")");
  }
  // Deleted only after a successful merge, so a failed recovery can be tried again. A missing
  // track may be named, as errors are ignored.
  delete_temp_tracks({mic, sys});
  // Without frames the output is a bare header, so it is removed.
  if (merged.value() == 0) {
    (void)::unlink(out.c_str());
    console.emit_line("ERROR empty_recovery interleave produced no audio frames");
    console.exit_process(3);
  }
  console.emit_line("STATUS stopped " + out);
  console.exit_process(0);
}

}  // namespace vantor::capture
