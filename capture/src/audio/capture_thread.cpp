/*
 * Runs one track's capture from first open to stop. run_capture_thread contains exceptions around
 * capture_body, which makes the audio system, tries the first open, reports the start and then
 * stays in CaptureLoop::run. Each pass of the loop waits, drains the queued packets into a batch
 * of mono blocks and sends the batch to the writer. A failed call or a changed default device
 * drops the stream, and later passes try to open a new one. The stop flag, the pause timeline, the
 * microphone counters and the console are shared with other threads through SharedState.
 */
#include "audio/capture_thread.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "dsp/resampler.hpp"
#include "dsp/samples.hpp"

namespace vantor::capture {

// The order of the tests matters: a failure without a code also carries code 0, so no_code is
// checked first to keep it from reading as a refused format. It ends up printed as 0x00000000,
// while code 5 prints as 0x00000005.
StartError start_error_for(TrackKind kind, const DeviceError& err) {
  const std::string name(track_name(kind));
  if (!err.no_code && err.code == kAccessDenied) {
    return {"mic_permission", "microphone access not granted"};
  }
  if (!err.no_code && err.code == 0) return {"engine_start", name + " mix format not supported"};
  char code[16];
  std::snprintf(code, sizeof code, "%08X", err.no_code ? 0u : err.code);
  return {"engine_start", name + " start failed (0x" + code + ")"};
}

namespace {

// Bounds the system's waits for one open.
class WaitBound {
 public:
  WaitBound(AudioSystem& audio, int64_t until_ticks) : audio_(audio) {
    audio_.bound_waits(until_ticks);
  }
  // Lifts the bound on every way out of the open. A deadline left in place would soon be past and
  // cut short the later default-device lookups.
  ~WaitBound() { audio_.bound_waits(std::nullopt); }
  WaitBound(const WaitBound&) = delete;
  WaitBound& operator=(const WaitBound&) = delete;

 private:
  AudioSystem& audio_;
};

}  // namespace

// The bound covers the lookup and the start together, so both share one deadline. The endpoint
// dies on return while the stream lives on, which is why everything the loop needs is copied into
// the CaptureStream.
DeviceResult<CaptureStream> open_capture_stream(AudioSystem& audio, TrackKind kind,
                                                int64_t until_ticks) {
  WaitBound bound(audio, until_ticks);
  auto ep = audio.default_endpoint(kind);
  if (auto* e = std::get_if<DeviceError>(&ep)) return *e;
  auto& endpoint = *std::get<0>(ep);
  const MixFormat mix = endpoint.mix_format();
  auto format = accept_format(mix);
  // Code 0 with no_code false is what start_error_for turns into the unsupported format message.
  // Checking here means a device with a refused format is never started.
  if (!format) return DeviceError{0, false};
  CaptureStream cs;
  cs.weights = downmix_weights(mix.channels, mix.channel_mask);
  cs.channels = mix.channels;
  cs.device_id = endpoint.id();
  cs.block_align = mix.block_align;
  cs.sample_rate = mix.sample_rate;
  cs.format = *format;
  auto started = endpoint.start();
  if (auto* e = std::get_if<DeviceError>(&started)) return *e;
  cs.stream = std::move(std::get<0>(started));
  return cs;
}

namespace {

class CaptureLoop {
 public:
  CaptureLoop(TrackKind kind, SharedState& shared, Sender<CapturedBlock> blocks,
              std::shared_ptr<WriterPace> pace)
      : kind_(kind), shared_(shared), blocks_(std::move(blocks)), pace_(std::move(pace)) {}

  void adopt(CaptureStream s) {
    stream_ = std::move(s);
    // The ratio is input rate over output rate, 44100 / 48000 = 0.91875 for example. A new
    // resampler also keeps the old device's last samples out of the new stream.
    resampler_ = Resampler{static_cast<double>(stream_->sample_rate) / kOutputRate, 0.0, 0.0f};
    just_opened_ = true;
  }

  void run(AudioSystem& audio) {
    last_check_ = shared_.clock.now_ticks();
    just_opened_ = true;
    for (;;) {
      // Stop is looked at once per pass, so it can wait for a packet wait and a drain, or without
      // a device for the reopen delay and one bounded open.
      if (shared_.stop_capture.load()) return;
      if (!stream_) {
        // Sleeping before each attempt keeps a missing device from turning this into a busy loop.
        // The open's deadline is counted from after the sleep.
        shared_.clock.sleep_ticks(kReopenDelayTicks);
        auto opened =
            open_capture_stream(audio, kind_, shared_.clock.now_ticks() + kReopenWaitTicks);
        if (auto* s = std::get_if<CaptureStream>(&opened)) {
          adopt(std::move(*s));
          // The generation moves at the loss and again at the reopen, so one full device change
          // adds 2. The first open does not count.
          if (kind_ == TrackKind::Mic) shared_.mic_generation.fetch_add(1);
        }
        continue;
      }
      stream_->stream->wait(kPacketWaitTicks);
      if (!drain(audio)) lose_device();
    }
  }

 private:
  // False when the device is lost. The blocks of one wait go to the writer together, and wake it
  // only when its file buffer is full.
  bool drain(AudioSystem& audio) {
    // Every wake takes what the writer handed back, so returned buffers pile up nowhere and the
    // writer never has to free one; a buffer is allocated only when more are in flight than ever.
    pace_->take_spares(spares_);
    // The result is held until the batch is sent, so blocks read before a failure still reach the
    // writer.
    const bool kept = drain_packets(audio);
    if (!batch_.empty()) {
      int64_t samples = 0;
      for (const CapturedBlock& b : batch_) samples += static_cast<int64_t>(b.samples.size());
      (void)blocks_.send_all(batch_, pace_->sent(samples));
    }
    return kept;
  }

  bool drain_packets(AudioSystem& audio) {
    for (;;) {
      auto size = stream_->stream->next_packet_size();
      if (!size) return false;
      // An empty queue is the only way out besides a failure, so the device check comes after all
      // waiting packets are taken.
      if (*size == 0) return device_check(audio);
      Packet pkt;
      if (!stream_->stream->get_buffer(pkt)) return false;
      std::vector<float> out = spare_buffer();
      // At the output rate the resampler would only copy, so the mono values go straight out.
      const bool direct = resampler_.ratio == 1.0;
      std::vector<float>& mono = direct ? out : scratch_;
      scratch_.clear();
      // Reserved for the largest packet so far: the server splits some, and a spare buffer of a
      // short piece would otherwise be reallocated for the next whole one.
      reserve_ = std::max(reserve_, 2 * static_cast<size_t>(pkt.frames) + 2);
      // Twice the frames plus 2 is 4802 samples for a 2400-frame packet, enough to double the
      // rate. A lower input rate, such as 16 kHz, yields more, and the vector then grows by
      // itself.
      out.reserve(reserve_);
      // Silence becomes zeros of the packet's length and passes through the resampler like sound,
      // so no time goes missing.
      if (pkt.data == nullptr || (pkt.flags & kPacketSilent)) {
        mono.assign(pkt.frames, 0.0f);
      } else {
        size_t usable = static_cast<size_t>(stream_->block_align) * pkt.frames;
        downmix(std::span<const uint8_t>(pkt.data, usable), stream_->channels, stream_->format,
                stream_->weights, mono);
      }
      // The packet's data belongs to the stream, so it is released only after the samples have
      // been copied out by the downmix.
      if (!stream_->stream->release_buffer(pkt.frames)) return false;
      if (!direct) resample(resampler_, scratch_, out);
      // A break sticks until a block is actually queued: if the packet that carried it gives no
      // output or is dropped, the next block kept is marked instead.
      pending_discontinuity_ =
          pending_discontinuity_ || just_opened_ || (pkt.flags & kPacketDiscontinuity);
      if (out.empty()) {
        spares_.push_back(std::move(out));
        just_opened_ = false;
        continue;
      }
      CapturedBlock block;
      const int64_t now = shared_.clock.now_ticks();
      // This comes after resampling, so the resampler keeps following the device through a pause
      // although the blocks are dropped and not metered.
      if (!stamp(pkt, now, block)) {
        spares_.push_back(std::move(out));
        just_opened_ = false;
        continue;
      }
      meter(out, now);
      block.samples = std::move(out);
      block.discontinuity = pending_discontinuity_;
      batch_.push_back(std::move(block));
      pending_discontinuity_ = false;
      just_opened_ = false;
    }
  }

  // An empty vector is a valid answer; the caller's reserve then allocates it. Clearing a spare
  // keeps its capacity, which is the point of reusing it.
  std::vector<float> spare_buffer() {
    if (spares_.empty()) pace_->take_spares(spares_);
    if (spares_.empty()) return {};
    std::vector<float> b = std::move(spares_.back());
    spares_.pop_back();
    b.clear();
    return b;
  }

  // False when the block is dropped (paused or stopped).
  bool stamp(const Packet& pkt, int64_t now, CapturedBlock& block) {
    // One lock covers all the fields read, so the timestamp and the epoch describe the same pause
    // state.
    std::lock_guard lock(shared_.mu);
    const Timeline& t = shared_.timeline;
    if (t.stopped || t.paused) return false;
    if (!(pkt.flags & kPacketTimestampError)) {
      // A capture time ahead of the clock is pulled back to now. With start 1000, 200 ticks
      // paused, now 4900 and position 5000, the timestamp is 4900 - 1000 - 200 = 3700.
      const int64_t at = std::min(now, pkt.position_ticks);
      block.timestamp = at - t.start - t.paused_total;
    }
    block.epoch = t.pause_count;
    return true;
  }

  void meter(const std::vector<float>& samples, int64_t now) {
    const float rms = block_rms(samples);
    // Counted before the spacing test below, so every loud enough microphone block adds its
    // samples, printed or not.
    if (kind_ == TrackKind::Mic && rms > kSignalRms) {
      shared_.mic_signal_frames.fetch_add(samples.size());
    }
    // The time is that of processing, not capture, so of several packets drained together usually
    // just the first can print its level.
    if (last_level_ && now - *last_level_ < kLevelSpacingTicks) return;
    const std::string_view word = level_word(kind_);
    char line[64];
    std::memcpy(line, word.data(), word.size());
    line[word.size()] = ' ';
    const size_t len = word.size() + 1 + format_three_decimals(rms, line + word.size() + 1);
    shared_.console.emit_line(std::string_view(line, len));
    last_level_ = now;
  }

  // False when the default device is no longer ours.
  bool device_check(AudioSystem& audio) {
    const int64_t now = shared_.clock.now_ticks();
    if (now - last_check_ < kDeviceCheckTicks) return true;
    last_check_ = now;
    auto id = audio.default_device_id(kind_);
    // A failed lookup counts as a changed device, so it leads to a reopen too.
    return id && *id == stream_->device_id;
  }

  void lose_device() {
    shared_.console.log_diag(std::string(track_name(kind_)) +
                             " device lost or default changed; reopening");
    // An empty stream_ is what sends run into its reopen branch.
    stream_.reset();
    if (kind_ == TrackKind::Mic) shared_.mic_generation.fetch_add(1);
  }

  TrackKind kind_;
  SharedState& shared_;
  Sender<CapturedBlock> blocks_;
  std::shared_ptr<WriterPace> pace_;
  std::vector<CapturedBlock> batch_;
  std::optional<CaptureStream> stream_;
  Resampler resampler_;
  std::vector<float> scratch_;
  std::vector<std::vector<float>> spares_;
  // Only grows, and survives a reopen.
  size_t reserve_ = 0;
  std::optional<int64_t> last_level_;
  bool pending_discontinuity_ = true;
  bool just_opened_ = true;
  int64_t last_check_ = 0;
};

// A factory failure ends the thread for either track. A failed first open is fatal for the
// microphone only; system audio reports success and enters the loop without a stream, so it is
// retried there.
void capture_body(TrackKind kind, SharedState& shared, Sender<CapturedBlock> blocks,
                  std::shared_ptr<WriterPace> pace, Sender<StartResult> start,
                  AudioSystemFactory& factory, int64_t first_open_by) {
  auto made = factory.create(kind);
  if (auto* e = std::get_if<DeviceError>(&made)) {
    (void)start.send(start_error_for(kind, *e));
    return;
  }
  // The system is owned by made, which is declared before the loop and so outlives it: a stream
  // may still use its system's connection while it is being destroyed.
  AudioSystem& audio = *std::get<0>(made);
  CaptureLoop loop(kind, shared, std::move(blocks), std::move(pace));
  auto opened = open_capture_stream(audio, kind, first_open_by);
  if (auto* s = std::get_if<CaptureStream>(&opened)) {
    loop.adopt(std::move(*s));
  } else if (kind == TrackKind::Mic) {
    (void)start.send(start_error_for(kind, std::get<DeviceError>(opened)));
    return;
  } else {
    shared.console.log_diag("system audio unavailable at start; retrying");
  }
  (void)start.send(std::nullopt);
  start.reset();
  loop.run(audio);
}

}  // namespace

void run_capture_thread(TrackKind kind, SharedState& shared, Sender<CapturedBlock> blocks,
                        std::shared_ptr<WriterPace> pace, Sender<StartResult> start,
                        AudioSystemFactory& factory, int64_t first_open_by) {
  // An exception leaving a thread's function would terminate the whole process.
  try {
    capture_body(kind, shared, std::move(blocks), std::move(pace), std::move(start), factory,
                 first_open_by);
  } catch (...) {
    // The thread ends; a start not reported yet shows as "exited during start".
  }
}

}  // namespace vantor::capture
