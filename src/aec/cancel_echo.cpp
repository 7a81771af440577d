#include "aec/cancel_echo.hpp"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "aec/echo_delay.hpp"
#include "core/log.hpp"
#include "wav/stage_path.hpp"
#include "wav/wav_reader.hpp"
#include "wav/wav_writer.hpp"

namespace vantor::aec {
namespace {

// Input frames read from the file at once.
constexpr size_t kReadFrames = 4096;

// A fixed delay of whole samples; zeros come out first. Length 0 passes samples straight through.
template <class T>
class DelayLine {
 public:
  explicit DelayLine(size_t length) : buf_(length, T{}) {}
  bool passes_through() const { return buf_.empty(); }
  T push(T x) {
    if (buf_.empty()) return x;
    std::swap(x, buf_[pos_]);
    if (++pos_ == buf_.size()) pos_ = 0;
    return x;
  }
  // push() of n samples; in and out do not overlap.
  void push_many(const T* in, T* out, size_t n) {
    if (buf_.empty()) {
      std::copy(in, in + n, out);
      return;
    }
    while (n > 0) {
      const size_t k = std::min(n, buf_.size() - pos_);
      T* slot = buf_.data() + pos_;
      std::copy(slot, slot + k, out);
      std::copy(in, in + k, slot);
      pos_ += k;
      if (pos_ == buf_.size()) pos_ = 0;
      in += k;
      out += k;
      n -= k;
    }
  }

 private:
  std::vector<T> buf_;
  size_t pos_ = 0;
};

struct FrameContext {
  EchoCanceller& canceller;
  std::vector<float>& render_out;
  std::vector<float>& capture_out;
  wav::WavWriter& writer;
  // One frame's output, interleaved, written at once.
  std::vector<int16_t>& out;
  trim::EnergyTrack* track;
  // Leading processed samples that are not written: while the microphone is held back, the
  // canceller first sees the silence ahead of it.
  size_t unwritten;
};

Status process_frame(FrameContext& ctx, std::vector<float>& capture_in,
                     std::vector<float>& render_in, const std::vector<int16_t>& raw_sys, size_t n) {
  // The canceller always sees whole 10 ms frames; the padding is never written.
  std::fill(capture_in.begin() + static_cast<std::ptrdiff_t>(n), capture_in.end(), 0.0f);
  std::fill(render_in.begin() + static_cast<std::ptrdiff_t>(n), render_in.end(), 0.0f);
  if (Status s = ctx.canceller.process_render(render_in.data(), ctx.render_out.data()); !s) {
    return error("aec_render_failed");
  }
  if (Status s = ctx.canceller.process_capture(capture_in.data(), ctx.capture_out.data()); !s) {
    return error("aec_capture_failed");
  }
  const size_t skip = std::min(n, ctx.unwritten);
  ctx.unwritten -= skip;
  const size_t frames = n - skip;
  int16_t* out = ctx.out.data();
  units_to_i16(ctx.capture_out.data() + skip, frames, kCancellerScale, out, 2);
  for (size_t i = 0; i < frames; ++i) out[2 * i + 1] = raw_sys[skip + i];
  if (!ctx.writer.write_i16s(out, 2 * frames)) return error("aec_write_failed");
  if (ctx.track) ctx.track->push_frames(out, frames);
  return ok_status();
}

// Left alone, the canceller takes tens of seconds to find an echo more than about 120 ms late,
// so the echo's delay is measured from the recording first and the streams are lined up from the
// first frame; the canceller keeps tracking drift from there. Without a clear echo nothing is
// shifted.
StreamShift first_stream_shift(const std::string& input, uint32_t rate) {
  if (rate < kMinCancellerRate) return {};  // the canceller refuses the first frame anyway
  const EchoDelay delay = measure_echo_delay(input);
  if (log::enabled(log::Level::Info)) {
    char delay_ms[16] = "none";
    if (delay.delay_ms) std::snprintf(delay_ms, sizeof delay_ms, "%.1f", *delay.delay_ms);
    char line[160];
    std::snprintf(line, sizeof line,
                  "aec_echo_delay delay_ms=%s strength=%.2f prominence=%.1f far_s=%.0f", delay_ms,
                  delay.strength, delay.prominence, delay.far_s);
    log::info(log::kCapture, line);
  }
  return stream_shift(delay, rate);
}

Status run(const std::string& input, const std::string& out, trim::EnergyTrack* track,
           const ProgressSink& progress, const CancellerFactory& make_canceller) {
  auto reader = wav::WavReader::open(input);
  if (!reader) return error("aec_open_failed");
  const wav::WavFormat fmt = (*reader)->format();
  if (fmt.channels != 2) return error("aec_not_stereo");
  if (!fmt.is_pcm16()) return error("aec_not_pcm16");
  auto writer = wav::WavWriter::create(out, {2, fmt.rate, 16, false});
  if (!writer) return error("aec_create_failed");
  if (fmt.rate < 100) return error("aec_bad_sample_rate");
  const size_t n_full = fmt.rate / 100;
  // A header with an absurd rate must not make us allocate frame buffers of that size: the
  // canceller would refuse its first render frame anyway, so that is the outcome, without them.
  if (fmt.rate > kMaxCancellerRate) {
    int16_t s;
    wav::ReadStatus st = (*reader)->read_i16(s);
    if (st == wav::ReadStatus::error) return error("aec_read_failed");
    if (st == wav::ReadStatus::ok) {
      st = (*reader)->read_i16(s);
      if (st == wav::ReadStatus::error) return error("aec_read_failed");
      if (st == wav::ReadStatus::ok) return error("aec_render_failed");
    }
    if (!(*writer)->finalize()) return error("aec_finalize_failed");
    return ok_status();
  }

  const StreamShift shift = first_stream_shift(input, fmt.rate);
  auto canceller = make_canceller(fmt.rate);
  if (!canceller) return error("aec_create_failed");
  (*canceller)->set_stream_delay_ms(0);
  std::vector<float> capture_in(n_full, 0.0f), render_in(n_full, 0.0f);
  std::vector<float> render_out(n_full, 0.0f), capture_out(n_full, 0.0f);
  std::vector<int16_t> raw_sys(n_full, 0), frame_out(2 * n_full, 0);
  DelayLine<float> render_line(shift.render_delay), mic_line(shift.capture_delay);
  DelayLine<int16_t> sys_line(shift.capture_delay);
  FrameContext ctx{**canceller, render_out, capture_out,        **writer,
                   frame_out,   track,      shift.capture_delay};

  const uint64_t total_frames = std::max<uint64_t>((*reader)->declared_samples() / 2, 1);
  uint64_t done = 0;
  uint32_t last_pct = 0;
  size_t i = 0;
  // Per sample only the lines move; a status is made once per full frame.
  const auto take = [&](int16_t l, int16_t r) {
    capture_in[i] = mic_line.push(static_cast<float>(l) / 32768.0f);
    render_in[i] = render_line.push(static_cast<float>(r) / 32768.0f);
    raw_sys[i] = sys_line.push(r);
    return ++i == n_full;
  };
  const auto full_frame = [&]() -> Status {
    if (Status s = process_frame(ctx, capture_in, render_in, raw_sys, n_full); !s) return s;
    i = 0;
    done += n_full;
    const auto pct = static_cast<uint32_t>(std::min<uint64_t>(done * 100 / total_frames, 100));
    if (pct > last_pct) {
      last_pct = pct;
      if (progress) progress(pct);
    }
    return ok_status();
  };
  std::vector<float> mic(n_full), sys(n_full);
  std::vector<int16_t> sys_raw(n_full);
  for (;;) {
    const int16_t* block = nullptr;
    size_t frames = 0;
    const wav::ReadStatus st = (*reader)->view_frames(kReadFrames, block, frames);
    // As take() frame by frame, up to the end of the current frame at a time. A lone left sample
    // at the end is not processed.
    for (size_t k = 0; k < frames;) {
      const size_t run = std::min(frames - k, n_full - i);
      const int16_t* p = block + 2 * k;
      // A line without delay is skipped: its samples go straight into the frame.
      float* mic_to = mic_line.passes_through() ? capture_in.data() + i : mic.data();
      float* sys_to = render_line.passes_through() ? render_in.data() + i : sys.data();
      int16_t* raw_to = sys_line.passes_through() ? raw_sys.data() + i : sys_raw.data();
      for (size_t j = 0; j < run; ++j) {
        mic_to[j] = static_cast<float>(p[2 * j]) / 32768.0f;
        sys_to[j] = static_cast<float>(p[2 * j + 1]) / 32768.0f;
        raw_to[j] = p[2 * j + 1];
      }
      if (!mic_line.passes_through()) mic_line.push_many(mic.data(), capture_in.data() + i, run);
      if (!render_line.passes_through()) {
        render_line.push_many(sys.data(), render_in.data() + i, run);
      }
      if (!sys_line.passes_through()) sys_line.push_many(sys_raw.data(), raw_sys.data() + i, run);
      i += run;
      k += run;
      if (i < n_full) continue;
      if (Status s = full_frame(); !s) return s;
    }
    if (st == wav::ReadStatus::error) return error("aec_read_failed");
    if (st == wav::ReadStatus::end) break;
  }
  // A held-back microphone still has its last samples in the line; the far end has ended.
  for (size_t k = 0; k < shift.capture_delay; ++k) {
    if (!take(0, 0)) continue;
    if (Status s = full_frame(); !s) return s;
  }
  if (i > 0) {
    if (Status s = process_frame(ctx, capture_in, render_in, raw_sys, i); !s) return s;
  }
  if (!(*writer)->finalize()) return error("aec_finalize_failed");
  return ok_status();
}

}  // namespace

std::string aec_output_path(const std::string& input) {
  return wav::stage_output_path(input, "-aec3.wav");
}

Status cancel_echo(const std::string& input, trim::EnergyTrack* track, const ProgressSink& progress,
                   const CancellerFactory& make_canceller) {
  const std::string out = aec_output_path(input);
  Status s = run(input, out, track, progress, make_canceller);
  if (!s) ::unlink(out.c_str());
  return s;
}

}  // namespace vantor::aec
