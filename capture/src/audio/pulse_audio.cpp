#include "audio/pulse_audio.hpp"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "dsp/packet_clock.hpp"
#include "dsp/samples.hpp"

namespace vantor::capture {
namespace {

constexpr int64_t kServerWaitTicks = 5 * kTicksPerSecond;

DeviceError pulse_error(int err) {
  if (err == PA_ERR_ACCESS) return DeviceError{kAccessDenied, false};
  if (err <= 0) return no_code_error();
  return DeviceError{static_cast<uint32_t>(err), false};
}

// One connection to the server with its own main loop, driven by the capture thread.
class Connection {
 public:
  explicit Connection(const Clock& clock) : clock_(clock) {}
  ~Connection() { drop(); }

  bool ready() const { return ctx_ && pa_context_get_state(ctx_) == PA_CONTEXT_READY; }
  pa_context* context() const { return ctx_; }
  const Clock& clock() const { return clock_; }
  void bound_waits(std::optional<int64_t> until) { until_ = until; }

  std::optional<DeviceError> connect() {
    drop();
    ml_ = pa_mainloop_new();
    if (!ml_) return no_code_error();
    ctx_ = pa_context_new(pa_mainloop_get_api(ml_), "vantor-capture");
    if (!ctx_) return no_code_error();
    if (pa_context_connect(ctx_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
      return pulse_error(pa_context_errno(ctx_));
    }
    const bool settled = run_until(kServerWaitTicks, [&] {
      auto st = pa_context_get_state(ctx_);
      return st == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(st);
    });
    if (!ready()) {
      if (!settled) return pulse_error(PA_ERR_TIMEOUT);
      return pulse_error(pa_context_errno(ctx_));
    }
    watch_server();
    return std::nullopt;
  }

  // How many times the server said it changed (its default devices among what it counts),
  // once it has confirmed the watch; nothing before that.
  std::optional<uint64_t> server_changes() const {
    if (!watching_) return std::nullopt;
    return server_changes_;
  }

  // Runs the loop until `done` holds or `ticks` have passed; false on time-out.
  bool run_until(int64_t ticks, const std::function<bool()>& done) {
    const int64_t deadline = std::min(clock_.now_ticks() + ticks, until_.value_or(INT64_MAX));
    while (!done()) {
      const int64_t left = deadline - clock_.now_ticks();
      if (left <= 0) return false;
      iterate(left);
    }
    return true;
  }

  // One pass of the loop, waiting at most `ticks` for something to happen.
  void iterate(int64_t ticks) {
    auto us = std::chrono::duration_cast<std::chrono::microseconds>(clock_.real_span(ticks));
    if (pa_mainloop_prepare(ml_, static_cast<int>(us.count())) < 0) return;
    if (pa_mainloop_poll(ml_) < 0) return;
    pa_mainloop_dispatch(ml_);
  }

  // Handles whatever arrived, without waiting.
  void catch_up() {
    // Bounded, so that a server that never stops talking cannot hold the thread here.
    for (int i = 0; i < 64 && pa_mainloop_iterate(ml_, 0, nullptr) > 0; ++i) {
    }
  }

  // Waits for an operation; false when it did not finish.
  bool finish(pa_operation* op, const bool& done) {
    if (!op) return false;
    bool ok = run_until(kServerWaitTicks, [&] {
      return done || pa_operation_get_state(op) != PA_OPERATION_RUNNING || !ready();
    });
    pa_operation_unref(op);
    return ok && done;
  }

 private:
  // Not waited for: until the server confirms, the defaults are simply asked each time.
  void watch_server() {
    pa_context_set_subscribe_callback(
        ctx_,
        [](pa_context*, pa_subscription_event_type_t t, uint32_t, void* u) {
          if ((t & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) == PA_SUBSCRIPTION_EVENT_SERVER) {
            ++static_cast<Connection*>(u)->server_changes_;
          }
        },
        this);
    pa_operation* op = pa_context_subscribe(
        ctx_, PA_SUBSCRIPTION_MASK_SERVER,
        [](pa_context*, int ok, void* u) { static_cast<Connection*>(u)->watching_ = ok != 0; },
        this);
    if (op) pa_operation_unref(op);
  }

  void drop() {
    watching_ = false;
    if (ctx_) {
      pa_context_set_subscribe_callback(ctx_, nullptr, nullptr);
      pa_context_disconnect(ctx_);
      pa_context_unref(ctx_);
      ctx_ = nullptr;
    }
    if (ml_) {
      pa_mainloop_free(ml_);
      ml_ = nullptr;
    }
  }

  const Clock& clock_;
  std::optional<int64_t> until_;
  pa_mainloop* ml_ = nullptr;
  pa_context* ctx_ = nullptr;
  bool watching_ = false;
  uint64_t server_changes_ = 0;
};

struct ServerDefaults {
  std::string sink;
  std::string source;
  bool done = false;
};

struct SourceDetails {
  pa_sample_spec spec{};
  bool done = false;
  bool found = false;
};

struct SinkDetails {
  std::string monitor;
  bool done = false;
  bool found = false;
};

std::optional<ServerDefaults> server_defaults(Connection& c) {
  ServerDefaults d;
  auto* op = pa_context_get_server_info(
      c.context(),
      [](pa_context*, const pa_server_info* i, void* u) {
        auto* d = static_cast<ServerDefaults*>(u);
        if (i) {
          d->sink = i->default_sink_name ? i->default_sink_name : "";
          d->source = i->default_source_name ? i->default_source_name : "";
        }
        d->done = true;
      },
      &d);
  if (!c.finish(op, d.done)) return std::nullopt;
  return d;
}

std::optional<SourceDetails> source_details(Connection& c, const std::string& name) {
  SourceDetails d;
  auto* op = pa_context_get_source_info_by_name(
      c.context(), name.c_str(),
      [](pa_context*, const pa_source_info* i, int eol, void* u) {
        auto* d = static_cast<SourceDetails*>(u);
        if (eol) {
          d->done = true;
          return;
        }
        if (i) {
          d->spec = i->sample_spec;
          d->found = true;
        }
      },
      &d);
  if (!c.finish(op, d.done) || !d.found) return std::nullopt;
  return d;
}

std::optional<SinkDetails> sink_details(Connection& c, const std::string& name) {
  SinkDetails d;
  auto* op = pa_context_get_sink_info_by_name(
      c.context(), name.c_str(),
      [](pa_context*, const pa_sink_info* i, int eol, void* u) {
        auto* d = static_cast<SinkDetails*>(u);
        if (eol) {
          d->done = true;
          return;
        }
        if (i) {
          d->monitor = i->monitor_source_name ? i->monitor_source_name : "";
          d->found = true;
        }
      },
      &d);
  if (!c.finish(op, d.done) || !d.found) return std::nullopt;
  return d;
}

// The device's own channels and rate; its sample type when we read it as it is, else float
// (the server converts).
void describe(const pa_sample_spec& dev, pa_sample_spec& spec, pa_channel_map& map,
              MixFormat& mix) {
  spec.rate = dev.rate;
  spec.channels = dev.channels;
  uint16_t bits = 32;
  bool is_float = false;
  switch (dev.format) {
    case PA_SAMPLE_S16LE:
      spec.format = PA_SAMPLE_S16LE;
      bits = 16;
      break;
    case PA_SAMPLE_S32LE:
      spec.format = PA_SAMPLE_S32LE;
      break;
    default:
      spec.format = PA_SAMPLE_FLOAT32LE;
      is_float = true;
      break;
  }
  if (dev.channels == 1) {
    pa_channel_map_init_mono(&map);
  } else if (dev.channels == 2) {
    pa_channel_map_init_stereo(&map);
  } else {
    // The order of the wave-format channel mask, so the mask below names each channel.
    pa_channel_map_init_extend(&map, dev.channels, PA_CHANNEL_MAP_WAVEEX);
  }
  mix.channels = dev.channels;
  mix.sample_rate = dev.rate;
  mix.bits_per_sample = bits;
  mix.block_align = static_cast<uint16_t>(dev.channels * bits / 8);
  if (dev.channels <= 2) {
    mix.format_tag = is_float ? kFormatIeeeFloat : kFormatPcm;
    mix.sub_format = SubFormat::None;
    mix.channel_mask = 0;
  } else {
    mix.format_tag = kFormatExtensible;
    mix.sub_format = is_float ? SubFormat::IeeeFloat : SubFormat::Pcm;
    mix.channel_mask = dev.channels >= 32 ? 0xFFFFFFFFu : (1u << dev.channels) - 1;
  }
}

// How often the stream's timing (the server's latency) is asked for. Between answers the
// estimate runs on by sample count; the packets' times come from their sample counts too, and
// this estimate only anchors and checks them (PacketClock).
constexpr int64_t kTimingRefreshTicks = kTicksPerSecond;

class PulseStream final : public InputStream {
 public:
  PulseStream(Connection& c, pa_stream* s)
      : conn_(c), s_(s), times_(pa_stream_get_sample_spec(s)->rate) {
    pa_stream_set_overflow_callback(
        s_, [](pa_stream*, void* u) { static_cast<PulseStream*>(u)->overflow_ = true; }, this);
    // The state is kept from its changes rather than asked for: every library call costs a
    // system call (its check for a fork). A failed connection fails its streams too.
    pa_stream_set_state_callback(
        s_,
        [](pa_stream* st, void* u) {
          static_cast<PulseStream*>(u)->ready_ = pa_stream_get_state(st) == PA_STREAM_READY;
        },
        this);
    ready_ = pa_stream_get_state(s_) == PA_STREAM_READY;
    frame_bytes_ = pa_frame_size(pa_stream_get_sample_spec(s_));
    rate_ = pa_stream_get_sample_spec(s_)->rate;
  }
  ~PulseStream() override {
    if (timing_op_) {
      pa_operation_cancel(timing_op_);
      pa_operation_unref(timing_op_);
    }
    pa_stream_set_overflow_callback(s_, nullptr, nullptr);
    pa_stream_set_read_callback(s_, nullptr, nullptr);
    pa_stream_set_state_callback(s_, nullptr, nullptr);
    pa_stream_disconnect(s_);
    pa_stream_unref(s_);
  }

  // Asks for the first timing answer and waits for it; false when none came.
  bool first_timing() {
    refresh_timing();
    return conn_.run_until(kServerWaitTicks, [&] { return timing_op_ == nullptr || !good(); }) &&
           good();
  }

  // Sleeps through the whole wait and then takes every packet that came in: a wake-up costs
  // far more than the packets it hands over, and one wait still gives one level line.
  void wait(int64_t timeout_ticks) override {
    conn_.clock().sleep_ticks(timeout_ticks);
    conn_.catch_up();
    refresh_timing();
    read_at_.reset();
  }

  // Each library call costs a system call (its check for a fork), so a packet is taken with a
  // peek alone: a failed stream or connection fails the peek, and the state kept from its
  // changes is looked at once the queue is empty. What arrives meanwhile waits for the next
  // wait's catch-up.
  std::optional<uint32_t> next_packet_size() override {
    if (peeked_) return frames_;
    size_t bytes = 0;
    if (pa_stream_peek(s_, &data_, &bytes) < 0) return std::nullopt;
    if (bytes == 0) {
      if (!ready_) return std::nullopt;
      return 0;
    }
    // A hole: the server has no data for that stretch, which stays silence of its length.
    hole_ = data_ == nullptr;
    if (bytes < frame_bytes_) {
      if (pa_stream_drop(s_) < 0) return std::nullopt;
      return 0;
    }
    peeked_ = true;
    frames_ = static_cast<uint32_t>(bytes / frame_bytes_);
    return frames_;
  }

  bool get_buffer(Packet& out) override {
    if (!peeked_) return false;
    const int64_t now = conn_.clock().now_ticks();
    out.data = static_cast<const uint8_t*>(data_);
    out.frames = frames_;
    out.flags = 0;
    const bool brk = overflow_ || hole_;
    if (brk) out.flags |= kPacketDiscontinuity;
    overflow_ = false;
    // The server's view: the unread data's first frame was captured its latency ago. A late
    // wake-up can make it late, so it anchors the sample clock rather than timing the packet.
    // Taken once a wait: a later packet of the same wait was captured where the ones read
    // before it end, which is what the server would answer too.
    if (!read_at_) {
      read_at_ = server_capture_time(now);
      frames_read_ = 0;
    }
    std::optional<int64_t> estimate;
    if (read_at_) estimate = *read_at_ + times_.elapsed(frames_read_);
    // Every frame of the packet is in hand, so the first was captured a packet's length ago at
    // the latest.
    const int64_t latest = now - times_.elapsed(frames_);
    if (auto at = times_.next(frames_, estimate, brk, latest)) {
      out.position_ticks = *at;
    } else {
      out.flags |= kPacketTimestampError;
    }
    return true;
  }

  bool release_buffer(uint32_t) override {
    if (!peeked_) return false;
    peeked_ = false;
    frames_read_ += frames_;
    return pa_stream_drop(s_) == 0;
  }

 private:
  bool good() const { return conn_.ready() && ready_; }

  // When the frame at the read index was captured, from the server's last timing answer alone;
  // for a monitor, when the sink plays it. Not the library's interpolated latency: that never
  // runs backwards, so after the process was stopped for longer than the server buffers (the
  // server drops what does not fit) it stayed seconds late for seconds, each stream by its own
  // amount, and the tracks parted.
  std::optional<int64_t> server_capture_time(int64_t now) const {
    const pa_timing_info* t = pa_stream_get_timing_info(s_);
    if (!t || t->write_index_corrupt || t->read_index_corrupt) return std::nullopt;
    const auto usec = [](int64_t us) { return us * (kTicksPerSecond / 1'000'000); };
    const int64_t rate_bytes = static_cast<int64_t>(frame_bytes_) * rate_;
    const int64_t queued = t->write_index - t->read_index;
    // Data read beyond the answer's write index came later: a negative queue.
    const int64_t queued_ticks =
        round_saturating(static_cast<double>(queued) * static_cast<double>(kTicksPerSecond) /
                         static_cast<double>(rate_bytes));
    const int64_t age = usec(static_cast<int64_t>(pa_timeval_age(&t->timestamp)));
    const int64_t device =
        usec(static_cast<int64_t>(t->source_usec)) - usec(static_cast<int64_t>(t->sink_usec));
    return now - age - device - queued_ticks;
  }

  void refresh_timing() {
    const int64_t now = conn_.clock().now_ticks();
    if (timing_op_ || (asked_at_ && now - *asked_at_ < kTimingRefreshTicks)) return;
    timing_op_ = pa_stream_update_timing_info(
        s_,
        [](pa_stream*, int, void* u) {
          auto* self = static_cast<PulseStream*>(u);
          pa_operation_unref(self->timing_op_);
          self->timing_op_ = nullptr;
        },
        this);
    if (timing_op_) asked_at_ = now;
  }

  Connection& conn_;
  pa_stream* s_;
  size_t frame_bytes_ = 1;
  uint32_t rate_ = 1;
  bool overflow_ = false;
  bool hole_ = false;
  bool peeked_ = false;
  const void* data_ = nullptr;
  uint32_t frames_ = 0;
  bool ready_ = false;
  // The server's capture time of the first frame read in this wait, and the frames read since.
  std::optional<int64_t> read_at_;
  uint64_t frames_read_ = 0;
  pa_operation* timing_op_ = nullptr;
  std::optional<int64_t> asked_at_;
  PacketClock times_;
};

class PulseEndpoint final : public Endpoint {
 public:
  PulseEndpoint(Connection& c, TrackKind kind, std::string id, std::string source,
                const pa_sample_spec& dev)
      : conn_(c), kind_(kind), id_(std::move(id)), source_(std::move(source)) {
    describe(dev, spec_, map_, mix_);
  }

  std::string id() const override { return id_; }
  MixFormat mix_format() const override { return mix_; }

  DeviceResult<std::unique_ptr<InputStream>> start() override {
    pa_stream* s = pa_stream_new(conn_.context(), std::string(capture_thread_name(kind_)).c_str(),
                                 &spec_, &map_);
    if (!s) return pulse_error(pa_context_errno(conn_.context()));
    pa_buffer_attr attr{};
    const uint32_t frame = static_cast<uint32_t>(pa_frame_size(&spec_));
    attr.maxlength = frame * spec_.rate;  // one second, like the shared-mode buffer
    // 50 ms packets: each wake-up of the thread costs far more than the samples it hands over,
    // and two packets still fall in each 100 ms between level lines.
    attr.fragsize = frame * (spec_.rate / 20);
    attr.tlength = attr.prebuf = attr.minreq = static_cast<uint32_t>(-1);
    const auto flags =
        static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE);
    if (pa_stream_connect_record(s, source_.c_str(), &attr, flags) < 0) {
      auto err = pulse_error(pa_context_errno(conn_.context()));
      pa_stream_unref(s);
      return err;
    }
    auto stream = std::make_unique<PulseStream>(conn_, s);
    const bool settled = conn_.run_until(kServerWaitTicks, [&] {
      auto st = pa_stream_get_state(s);
      return st == PA_STREAM_READY || !PA_STREAM_IS_GOOD(st) || !conn_.ready();
    });
    if (pa_stream_get_state(s) == PA_STREAM_READY && stream->first_timing()) return stream;
    return settled ? pulse_error(pa_context_errno(conn_.context())) : pulse_error(PA_ERR_TIMEOUT);
  }

 private:
  Connection& conn_;
  TrackKind kind_;
  std::string id_;
  std::string source_;
  pa_sample_spec spec_{};
  pa_channel_map map_{};
  MixFormat mix_;
};

class PulseAudioSystem final : public AudioSystem {
 public:
  explicit PulseAudioSystem(const Clock& clock) : conn_(clock) {}

  void bound_waits(std::optional<int64_t> until_ticks) override { conn_.bound_waits(until_ticks); }

  DeviceResult<std::unique_ptr<Endpoint>> default_endpoint(TrackKind kind) override {
    if (!conn_.ready()) {
      if (auto err = conn_.connect()) return *err;
    }
    auto defaults = server_defaults(conn_);
    if (!defaults) return pulse_error(pa_context_errno(conn_.context()));
    const std::string id = kind == TrackKind::Mic ? defaults->source : defaults->sink;
    if (id.empty()) return pulse_error(PA_ERR_NOENTITY);
    std::string source = id;
    if (kind == TrackKind::System) {
      auto sink = sink_details(conn_, id);
      if (!sink || sink->monitor.empty()) return pulse_error(PA_ERR_NOENTITY);
      source = sink->monitor;
    }
    auto details = source_details(conn_, source);
    if (!details) return pulse_error(PA_ERR_NOENTITY);
    return std::make_unique<PulseEndpoint>(conn_, kind, id, source, details->spec);
  }

  // Asked of the server only after it said it changed: the check runs every second, and a
  // round trip to the server costs more than the rest of that second's capture work.
  std::optional<std::string> default_device_id(TrackKind kind) override {
    if (!conn_.ready()) return std::nullopt;
    const auto changes = conn_.server_changes();
    if (known_ && changes && known_->kind == kind && known_->changes == *changes) {
      return known_->id;
    }
    known_.reset();
    auto defaults = server_defaults(conn_);
    if (!defaults) return std::nullopt;
    const std::string& id = kind == TrackKind::Mic ? defaults->source : defaults->sink;
    if (id.empty()) return std::nullopt;
    // Counted before the question, so a change told while it was answered asks again.
    if (changes) known_ = KnownDefault{kind, *changes, id};
    return id;
  }

 private:
  struct KnownDefault {
    TrackKind kind;
    uint64_t changes;
    std::string id;
  };

  Connection conn_;
  std::optional<KnownDefault> known_;
};

class PulseAudioFactory final : public AudioSystemFactory {
 public:
  explicit PulseAudioFactory(const Clock& clock) : clock_(clock) {}

  // The server is reached on the first open, inside that open's time bound: a slow or missing
  // server is a device that cannot open (fatal for the microphone, retried for system audio).
  DeviceResult<std::unique_ptr<AudioSystem>> create(TrackKind) override {
    return std::unique_ptr<AudioSystem>(std::make_unique<PulseAudioSystem>(clock_));
  }

 private:
  const Clock& clock_;
};

}  // namespace

std::unique_ptr<AudioSystemFactory> make_pulse_audio_factory(const Clock& clock) {
  return std::make_unique<PulseAudioFactory>(clock);
}

}  // namespace vantor::capture
