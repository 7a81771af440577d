/*
 * Interleaves two mono tracks into one stereo file, microphone left and system right. Each round
 * reads a chunk from both readers, converts it and writes it, until both give nothing. A missing
 * track, or one that ends first, is filled with silence. The frame count returned lets recovery
 * mode notice an empty result.
 */
#include "wav/merge.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

#include "dsp/samples.hpp"
#include "wav/output_file.hpp"
#include "wav/temp_track_reader.hpp"

namespace vantor::capture {
namespace {

IoResult<std::optional<TempTrackReader>> open_input(const std::optional<MergeInput>& in) {
  if (!in) return std::optional<TempTrackReader>();
  return open_temp_track(in->path, in->correction);
}

}  // namespace

IoResult<uint64_t> merge_tracks(const std::string& out_path, const std::optional<MergeInput>& mic,
                                const std::optional<MergeInput>& system) {
  auto mic_r = open_input(mic);
  if (!mic_r.ok()) return mic_r.error();
  auto sys_r = open_input(system);
  if (!sys_r.ok()) return sys_r.error();
  // Created after both inputs are open, so an input that fails to open leaves no new output.
  auto out = OutputFile::create_wav(out_path, 2);
  if (!out.ok()) return out.error();

  std::vector<float> left, right;
  left.reserve(kReadChunkSamples);
  right.reserve(kReadChunkSamples);
  std::vector<uint8_t> frames_buf;
  frames_buf.reserve(kReadChunkSamples * 4);
  uint64_t frames = 0;
  for (;;) {
    left.clear();
    right.clear();
    if (mic_r.value()) {
      auto st = mic_r.value()->read_samples(left);
      if (!st.ok()) return st.error();
    }
    if (sys_r.value()) {
      auto st = sys_r.value()->read_samples(right);
      if (!st.ok()) return st.error();
    }
    // The shorter side is padded in each round, so a reader must return full chunks until its
    // track ends to stay aligned.
    const size_t n = std::max(left.size(), right.size());
    if (n == 0) break;
    frames_buf.resize(n * 4);
    for (size_t i = 0; i < n; ++i) {
      int16_t l = to_i16(i < left.size() ? left[i] : 0.0f);
      int16_t r = to_i16(i < right.size() ? right[i] : 0.0f);
      std::memcpy(&frames_buf[4 * i], &l, 2);
      std::memcpy(&frames_buf[4 * i + 2], &r, 2);
    }
    auto st = out.value().write(frames_buf);
    if (!st.ok()) return st.error();
    frames += n;
  }
  // The length is known only now; a frame is two 2-byte samples.
  auto st = out.value().rewrite_header(2, frames * 4);
  if (!st.ok()) return st.error();
  st = out.value().sync();
  if (!st.ok()) return st.error();
  out.value().close();
  return frames;
}

}  // namespace vantor::capture
