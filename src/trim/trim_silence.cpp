/*
 * Reads the input twice: the first pass measures levels, the second copies the kept runs to a new
 * file. Between them the plan is made, and without one no output file is created. trim_silence
 * hides the outcome from its caller, who gets a usable path and learns of a failure through the
 * report line.
 */
#include "trim/trim_silence.hpp"

#include <unistd.h>

#include <cstdio>

#include "core/result.hpp"
#include "trim/energy_track.hpp"
#include "trim/trim_plan.hpp"
#include "wav/stage_path.hpp"
#include "wav/wav_reader.hpp"
#include "wav/wav_writer.hpp"

namespace vantor::trim {
namespace {

// Frames read from the file at once.
constexpr size_t kReadFrames = 4096;

// Result of the trim: none when nothing is to be dropped, else the dropped window count.
Result<std::optional<uint64_t>> run_trim(const std::string& input, const std::string& out) {
  auto reader = wav::WavReader::open(input);
  if (!reader) return error("vad_open_failed");
  const wav::WavFormat fmt = (*reader)->format();
  if (fmt.channels != 2) return error("vad_not_stereo");
  if (!fmt.is_pcm16()) return error("vad_not_pcm16");
  // EnergyTrack needs this check: below 1,000 Hz its window would be 0 frames.
  if (fmt.rate < 1000) return error("vad_bad_sample_rate");

  EnergyTrack track(fmt.rate);
  // A lone left sample is not a frame, in either pass.
  for (;;) {
    const int16_t* frames = nullptr;
    size_t count = 0;
    const wav::ReadStatus st = (*reader)->view_frames(kReadFrames, frames, count);
    if (st == wav::ReadStatus::error) return error("vad_read_failed");
    if (st == wav::ReadStatus::end) break;
    track.push_frames(frames, count);
  }
  // Gives a partial last window its own level, so the plan covers the file's tail too.
  track.flush_window();
  // Lets go of the first reader before the input is opened again.
  reader->reset();

  std::optional<TrimPlan> plan = plan_silence_trim(track.energies(), track.window());
  if (!plan) return std::optional<uint64_t>{};

  auto again = wav::WavReader::open(input);
  if (!again) return error("vad_open_failed");
  auto writer = wav::WavWriter::create(out, {2, fmt.rate, 16, false});
  if (!writer) return error("vad_create_failed");
  // Holds a reference to the plan, which must outlive it. It also counts across reads, so a window
  // may span two blocks.
  KeptRuns runs(*plan);
  for (;;) {
    const int16_t* frames = nullptr;
    size_t count = 0;
    const wav::ReadStatus st = (*again)->view_frames(kReadFrames, frames, count);
    if (st == wav::ReadStatus::error) return error("vad_read_failed");
    if (st == wav::ReadStatus::end) break;
    bool written = true;
    runs.next(count, [&](size_t first, size_t run, bool keep) {
      // After a failed write the remaining runs of the block are passed over and the loop's check
      // returns the error. Offsets double because a frame is two samples.
      if (keep && written) written = (*writer)->write_i16s(frames + 2 * first, 2 * run);
    });
    if (!written) return error("vad_write_failed");
  }
  // Finalizing can fail as well, and then the file is given up like after a failed write.
  if (!(*writer)->finalize()) return error("vad_finalize_failed");
  return std::optional<uint64_t>{plan->dropped};
}

}  // namespace

std::string vad_output_path(const std::string& input) {
  return wav::stage_output_path(input, "-vad.wav");
}

std::string vad_trimmed_line(uint64_t dropped) {
  char buf[64];
  // One decimal: 301 dropped windows are 3.01 s and print as "3.0".
  std::snprintf(buf, sizeof buf, "STATUS vad_trimmed %.1f",
                static_cast<double>(trimmed_seconds(dropped)));
  return buf;
}

std::string trim_silence(const std::string& input, const LineSink& report) {
  const std::string out = vad_output_path(input);
  auto result = run_trim(input, out);
  // Also reached when the output was never created; the result of the unlink is ignored for that
  // reason.
  if (!result) {
    ::unlink(out.c_str());
    report("ERROR vad_failed " + result.code());
    return input;
  }
  // Success without a count means nothing was dropped, so no line is reported.
  if (!result->has_value()) return input;
  report(vad_trimmed_line(**result));
  return out;
}

}  // namespace vantor::trim
