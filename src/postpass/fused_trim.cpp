/*
 * Trims and resamples a 48 kHz stereo WAV in one pass. Each block read is cut down to the frames
 * the plan keeps and pushed through the decimator into a 16 kHz writer, which is finalized after
 * the last block. The decimator and the run iterator live across blocks, so the blocks must pass
 * through them in file order and without gaps. A failed pass deletes its output and returns an
 * error code.
 */
#include "postpass/fused_trim.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "resample/decimator.hpp"
#include "resample/resample_to_16k.hpp"
#include "wav/wav_reader.hpp"

namespace vantor::postpass {
namespace {

Status run(const std::string& input, const std::string& out, const trim::TrimPlan& plan) {
  auto reader = wav::WavReader::open(input);
  if (!reader) return error("fused_open_failed");
  const wav::WavFormat fmt = (*reader)->format();
  if (fmt.channels != 2 || !fmt.is_pcm16() || fmt.rate != 48000) {
    return error("fused_unsupported_input");
  }
  auto writer = resample::create_16k_writer(out);
  if (!writer) return writer.error();
  resample::Decimator3 dec;
  std::vector<int16_t> block(2 * resample::kBlockFrames);
  trim::KeptRuns runs(plan);
  for (;;) {
    const int16_t* frames = nullptr;
    size_t count = 0;
    const wav::ReadStatus st = (*reader)->view_frames(resample::kBlockFrames, frames, count);
    // The kept frames are gathered into the block a window's run at a time, unless all of them
    // are kept; a lone left sample at the end is dropped.
    size_t kept = 0;
    bool all_kept = true;
    // Copying starts only at the first dropped run. If frames 40 to 69 of 100 are dropped, frames
    // 0 to 39 are copied first, then 70 to 99 to position 40, and kept ends at 70.
    runs.next(count, [&](size_t i, size_t run, bool keep) {
      if (!keep && all_kept) {
        all_kept = false;
        std::memcpy(block.data(), frames, 2 * i * sizeof(int16_t));
        kept = i;
      } else if (keep && !all_kept) {
        std::memcpy(&block[2 * kept], frames + 2 * i, 2 * run * sizeof(int16_t));
        kept += run;
      }
    });
    const int16_t* pushed = all_kept ? frames : block.data();
    if (Status s = dec.push_frames(**writer, pushed, all_kept ? count : kept); !s) return s;
    if (st == wav::ReadStatus::error) return error("fused_read_failed");
    if (st == wav::ReadStatus::end) break;
  }
  if (!(*writer)->finalize()) return error("resample_finalize_failed");
  return ok_status();
}

}  // namespace

Result<std::string> fused_trim_resample(const std::string& trim_input, const std::string& vad_name,
                                        const trim::TrimPlan& plan) {
  const std::string out = resample::resampled_output_path(vad_name);
  // run() has returned by now, so its reader and writer are destroyed before the file is unlinked.
  if (Status s = run(trim_input, out, plan); !s) {
    ::unlink(out.c_str());
    return s.error();
  }
  return out;
}

}  // namespace vantor::postpass
