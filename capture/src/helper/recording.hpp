// Record mode and its end: start the tracks, obey pause, resume and stop, then merge.
#pragma once

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/shared_state.hpp"
#include "helper/options.hpp"
#include "helper/runtime.hpp"
#include "wav/track_writer.hpp"

namespace vantor::capture {

struct TrackThreads {
  std::string temp_path;
  std::thread capture;
  std::thread writer;
  // Filled by the writer thread when it ends normally.
  std::shared_ptr<std::optional<WriterSummary>> summary;
  TrackKind kind;
};

[[noreturn]] void run_recording(const Options& options, Runtime& rt);

[[noreturn]] void finish_recording(const Options& options, SharedState& shared,
                                   std::vector<TrackThreads>& tracks,
                                   const std::vector<std::string>& temp_paths);

// Removes each file, ignoring every error.
void delete_temp_tracks(const std::vector<std::string>& paths);

// Recovery mode: merges leftover temporary tracks of `out`.
[[noreturn]] void finalize_temps(const std::string& out, Console& console);

}  // namespace vantor::capture
