/*
 * Checks a recording's format, then pulls blocks from the reader and pushes them through the
 * decimator until the reader reports its end. The internal step yields a path, an empty optional
 * when there is nothing to convert, or an error code. The public entry turns all three into one
 * path to continue with.
 */
#include "resample/resample_to_16k.hpp"

#include <unistd.h>

#include <optional>
#include <vector>

#include "resample/decimator.hpp"
#include "wav/stage_path.hpp"
#include "wav/wav_reader.hpp"

namespace vantor::resample {
namespace {

// The written path, or none when the input is already at 16 kHz.
Result<std::optional<std::string>> run(const std::string& input, const std::string& out) {
  auto reader = wav::WavReader::open(input);
  if (!reader) return error("resample_open_failed");
  const wav::WavFormat fmt = (*reader)->format();
  if (fmt.channels != 2) return error("resample_not_stereo");
  if (!fmt.is_pcm16()) return error("resample_not_pcm16");
  // The stereo and 16-bit checks come first, so a mono file at 16 kHz is an error, not a skip.
  if (fmt.rate == 16000) return std::optional<std::string>{};
  if (fmt.rate != 48000) return error("resample_unsupported_rate");
  auto writer = create_16k_writer(out);
  if (!writer) return writer.error();
  Decimator3 dec;
  for (;;) {
    const int16_t* frames = nullptr;
    size_t count = 0;
    // The status is examined only after the push; with a count of 0, push_frames returns at once
    // without writing.
    const wav::ReadStatus st = (*reader)->view_frames(kBlockFrames, frames, count);
    // A lone left sample at the end is not resampled; an error counts after the good frames.
    if (Status s = dec.push_frames(**writer, frames, count); !s) return s.error();
    if (st == wav::ReadStatus::error) return error("resample_read_failed");
    if (st == wav::ReadStatus::end) break;
  }
  if (!(*writer)->finalize()) return error("resample_finalize_failed");
  return std::optional<std::string>{out};
}

}  // namespace

std::string resampled_output_path(const std::string& input) {
  return wav::stage_output_path(input, "-16k.wav");
}

Result<std::unique_ptr<wav::WavWriter>> create_16k_writer(const std::string& path) {
  auto w = wav::WavWriter::create(path, {2, 16000, 16, false});
  if (!w) return error("resample_create_failed");
  return w;
}

std::string resample_to_16k(const std::string& input, const LineSink& report) {
  const std::string out = resampled_output_path(input);
  auto result = run(input, out);
  // run() has returned, so its writer is already destroyed when the path is unlinked.
  if (!result) {
    ::unlink(out.c_str());
    report("ERROR resample_failed " + result.code());
    return input;
  }
  return result->value_or(input);
}

}  // namespace vantor::resample
