// The writer thread of one track: places captured blocks on the timeline and appends them to
// the temporary track, keeping its header current for a reader after a crash.
#pragma once

#include <cstdint>

#include "base/channel.hpp"
#include "base/shared_state.hpp"
#include "base/track.hpp"
#include "wav/output_file.hpp"

namespace vantor::capture {

struct WriterSummary {
  bool has_position = false;
  int64_t next_position = 0;
  uint64_t frames = 0;
};

inline constexpr int64_t kHeaderRewriteTicks = 45 * kTicksPerSecond;
inline constexpr uint32_t kDiskErrorLimit = 10;

// `pace` is shared with the sender of `blocks`; the writer keeps its figures current and hands
// back the sample buffers it has written.
WriterSummary run_track_writer(Receiver<CapturedBlock> blocks, OutputFile file, SharedState& shared,
                               TrackKind kind, WriterPace& pace);

}  // namespace vantor::capture
