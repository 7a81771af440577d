/*
 * Records from the default PulseAudio source through a threaded mainloop. A Connection owns the
 * loop and the context: default_config uses a short-lived one to ask the server for the source's
 * sample format, while open hands one to a PulseStream, which keeps it as long as the recording
 * lives. Callbacks run on the loop's thread and signal the loop to wake a waiting caller. While
 * the loop runs, the calling side must hold its lock to touch the context or a stream. Samples
 * reach the MicCallbacks straight from the loop's thread.
 */
#include "dictation/pulse_microphone.hpp"

#include <pulse/pulseaudio.h>

#include <atomic>

namespace vantor::dictation {
namespace {

// A mainloop with a connected context; torn down in the destructor.
class Connection {
 public:
  Connection() = default;
  // The destructor frees raw pointers, so a copy would free them twice.
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() {
    // The stop comes first and without the lock, because it joins the loop's thread, which may
    // need that lock to finish. The context can then be released without locking, and the loop
    // goes last since the context was built on its API. After a failed connect either pointer may
    // still be null.
    if (loop_) pa_threaded_mainloop_stop(loop_);
    if (ctx_) {
      pa_context_disconnect(ctx_);
      pa_context_unref(ctx_);
    }
    if (loop_) pa_threaded_mainloop_free(loop_);
  }

  // Connects and waits until the context is ready; the mainloop runs from here on.
  Status connect(const std::string& app_name) {
    // Each object is stored as soon as it exists, so the early returns below leave the clean-up to
    // the destructor.
    loop_ = pa_threaded_mainloop_new();
    if (!loop_) return error("could not create the PulseAudio mainloop");
    ctx_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), app_name.c_str());
    if (!ctx_) return error("could not create the PulseAudio context");
    pa_context_set_state_callback(
        ctx_,
        [](pa_context*, void* l) {
          pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(l), 0);
        },
        loop_);
    // The null server name picks the default server; with NOAUTOSPAWN none is started when none is
    // running.
    if (pa_context_connect(ctx_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
      return error(pa_strerror(pa_context_errno(ctx_)));
    }
    // Locked before the start, so no state change can slip in between the check and the wait
    // below. The wait gives the lock up while it sleeps.
    pa_threaded_mainloop_lock(loop_);
    if (pa_threaded_mainloop_start(loop_) < 0) {
      pa_threaded_mainloop_unlock(loop_);
      return error("could not start the PulseAudio mainloop");
    }
    for (;;) {
      const auto st = pa_context_get_state(ctx_);
      if (st == PA_CONTEXT_READY) break;
      if (!PA_CONTEXT_IS_GOOD(st)) {
        const std::string text = pa_strerror(pa_context_errno(ctx_));
        pa_threaded_mainloop_unlock(loop_);
        return error(text);
      }
      pa_threaded_mainloop_wait(loop_);
    }
    pa_threaded_mainloop_unlock(loop_);
    return ok_status();
  }

  // Runs an operation under the lock and waits for it; cb must signal the loop.
  void wait(pa_operation* op) {
    // A null operation means the request was not sent. The caller then finds its result fields
    // untouched. The lock must be held on entry, as the wait releases and retakes it.
    if (!op) return;
    while (pa_operation_get_state(op) == PA_OPERATION_RUNNING) pa_threaded_mainloop_wait(loop_);
    pa_operation_unref(op);
  }

  pa_threaded_mainloop* loop() const { return loop_; }
  pa_context* context() const { return ctx_; }

 private:
  pa_threaded_mainloop* loop_ = nullptr;
  pa_context* ctx_ = nullptr;
};

// Filled by the query callbacks in default_config. It can live on that function's stack because
// wait() returns only once the operation has ended.
struct SourceQuery {
  pa_threaded_mainloop* loop = nullptr;
  std::string default_source;
  bool found = false;
  pa_sample_spec spec{};
  std::string failure;
};

// The device's own sample type when we take it as it is; any other (24- or 32-bit integer,
// big-endian, A-law, ...) is asked for as float and the server converts.
SampleFormat read_format(pa_sample_format_t native) {
  return native == PA_SAMPLE_S16LE ? SampleFormat::I16 : SampleFormat::F32;
}

class PulseStream final : public MicStream {
 public:
  PulseStream(std::unique_ptr<Connection> conn, MicCallbacks cb)
      : conn_(std::move(conn)), cb_(std::move(cb)) {}
  ~PulseStream() override {
    if (stream_) {
      pa_threaded_mainloop_lock(conn_->loop());
      // Both callbacks are unhooked before the disconnect, so its state change no longer reaches
      // an object that is being destroyed.
      pa_stream_set_read_callback(stream_, nullptr, nullptr);
      pa_stream_set_state_callback(stream_, nullptr, nullptr);
      pa_stream_disconnect(stream_);
      pa_stream_unref(stream_);
      pa_threaded_mainloop_unlock(conn_->loop());
    }
    // Members are destroyed in reverse order, cb_ before conn_; the explicit reset ends the loop's
    // thread while cb_ still exists.
    conn_.reset();  // stops the mainloop: no callback after this
  }

  // Blocks until the server reports the stream ready or failed. After a failure stream_ may be
  // set, and the destructor releases it.
  Status start(const MicConfig& config) {
    pa_sample_spec spec{};
    spec.format = config.format == SampleFormat::I16 ? PA_SAMPLE_S16LE : PA_SAMPLE_FLOAT32LE;
    spec.rate = config.rate;
    spec.channels = static_cast<uint8_t>(config.channels);
    pa_channel_map map;
    pa_channel_map_init_auto(&map, spec.channels, PA_CHANNEL_MAP_DEFAULT);
    // A frame holds one sample per channel: stereo float gives 8 bytes per frame and 4 per sample.
    frame_bytes_ = pa_frame_size(&spec);
    sample_bytes_ = pa_sample_size(&spec);

    pa_threaded_mainloop_lock(conn_->loop());
    stream_ = pa_stream_new(conn_->context(), "dictation", &spec, &map);
    if (!stream_) {
      const std::string text = pa_strerror(pa_context_errno(conn_->context()));
      pa_threaded_mainloop_unlock(conn_->loop());
      return error(text);
    }
    pa_stream_set_state_callback(stream_, &PulseStream::on_state, this);
    pa_stream_set_read_callback(stream_, &PulseStream::on_read, this);
    // The value -1 leaves a field to the server; only the fragment size is chosen here. Stereo
    // float at 48000 Hz gives 8 * 480 = 3840 bytes. A rate under 100 would divide to 0, so it
    // counts as one frame.
    pa_buffer_attr attr;
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = attr.prebuf = attr.minreq = static_cast<uint32_t>(-1);
    // About 10 ms per delivery keeps the meter smooth.
    attr.fragsize =
        static_cast<uint32_t>(frame_bytes_ * (config.rate / 100 ? config.rate / 100 : 1));
    // The null device name records whatever source is the default at this moment.
    if (pa_stream_connect_record(stream_, nullptr, &attr, PA_STREAM_ADJUST_LATENCY) < 0) {
      const std::string text = pa_strerror(pa_context_errno(conn_->context()));
      pa_threaded_mainloop_unlock(conn_->loop());
      return error(text);
    }
    for (;;) {
      const auto st = pa_stream_get_state(stream_);
      if (st == PA_STREAM_READY) break;
      if (!PA_STREAM_IS_GOOD(st)) {
        const std::string text = pa_strerror(pa_context_errno(conn_->context()));
        pa_threaded_mainloop_unlock(conn_->loop());
        return error(text);
      }
      pa_threaded_mainloop_wait(conn_->loop());
    }
    // Set under the lock. Until now a failure was returned by the loop above; from here on
    // on_state passes it to on_error.
    ready_ = true;
    pa_threaded_mainloop_unlock(conn_->loop());
    return ok_status();
  }

 private:
  static void on_state(pa_stream* s, void* self) {
    auto* me = static_cast<PulseStream*>(self);
    pa_threaded_mainloop_signal(me->conn_->loop(), 0);
    // The failed_ flag keeps on_error to a single call per stream.
    if (me->ready_ && pa_stream_get_state(s) == PA_STREAM_FAILED && !me->failed_) {
      me->failed_ = true;
      if (me->cb_.on_error) me->cb_.on_error(pa_strerror(pa_context_errno(me->conn_->context())));
    }
  }

  // Runs on the loop's thread with its lock held, so a slow callback holds up the whole
  // connection.
  static void on_read(pa_stream* s, size_t, void* self) {
    auto* me = static_cast<PulseStream*>(self);
    const void* data = nullptr;
    size_t bytes = 0;
    while (pa_stream_readable_size(s) > 0) {
      // Zero bytes means there is nothing to read, and such a peek must not be followed by a drop.
      if (pa_stream_peek(s, &data, &bytes) < 0 || bytes == 0) return;
      // Null data with a byte count is a hole in the recording: nothing is delivered, but the drop
      // below is still needed to move past it.
      if (data) {
        // The count covers the samples of all channels, not frames: 3840 bytes of stereo float are
        // 960 samples. The callback that is set must match the format given to start, since the
        // bytes are only cast.
        const size_t whole = bytes - bytes % me->frame_bytes_;
        const size_t count = whole / me->sample_bytes_;
        if (me->cb_.on_f32) me->cb_.on_f32(static_cast<const float*>(data), count);
        if (me->cb_.on_i16) me->cb_.on_i16(static_cast<const int16_t*>(data), count);
      }
      pa_stream_drop(s);
    }
  }

  std::unique_ptr<Connection> conn_;
  MicCallbacks cb_;
  pa_stream* stream_ = nullptr;
  size_t frame_bytes_ = 1;
  size_t sample_bytes_ = 1;
  bool ready_ = false;
  bool failed_ = false;
};

}  // namespace

Result<MicConfig> PulseMicrophone::default_config() {
  Connection conn;
  // The connection's own error text is replaced, so callers see one message for a missing server
  // and a missing source.
  if (!conn.connect(app_name_)) return error("no microphone");
  SourceQuery q;
  q.loop = conn.loop();
  pa_threaded_mainloop_lock(conn.loop());
  conn.wait(pa_context_get_server_info(
      conn.context(),
      [](pa_context*, const pa_server_info* info, void* p) {
        auto* q = static_cast<SourceQuery*>(p);
        // The name is copied because info is valid only during the callback.
        if (info && info->default_source_name) q->default_source = info->default_source_name;
        pa_threaded_mainloop_signal(q->loop, 0);
      },
      &q));
  if (q.default_source.empty()) {
    pa_threaded_mainloop_unlock(conn.loop());
    return error("no microphone");
  }
  // For a named source the callback runs once with the info and again with a positive eol and no
  // info, so found keeps what the first call learned. A negative eol reports an error.
  conn.wait(pa_context_get_source_info_by_name(
      conn.context(), q.default_source.c_str(),
      [](pa_context* c, const pa_source_info* info, int eol, void* p) {
        auto* q = static_cast<SourceQuery*>(p);
        if (eol < 0) q->failure = pa_strerror(pa_context_errno(c));
        if (info) {
          q->found = true;
          q->spec = info->sample_spec;
        }
        pa_threaded_mainloop_signal(q->loop, 0);
      },
      &q));
  pa_threaded_mainloop_unlock(conn.loop());
  if (!q.found) return error(q.failure.empty() ? "no microphone" : q.failure);

  MicConfig c;
  c.rate = q.spec.rate;
  c.channels = q.spec.channels;
  c.format = read_format(q.spec.format);
  return c;
}

Result<std::unique_ptr<MicStream>> PulseMicrophone::open(const MicConfig& config,
                                                         MicCallbacks callbacks) {
  auto conn = std::make_unique<Connection>();
  if (auto st = conn->connect(app_name_); !st) return st.error();
  // The stream owns the connection from here, so a failing start tears down both when it goes out
  // of scope.
  auto stream = std::make_unique<PulseStream>(std::move(conn), std::move(callbacks));
  if (auto st = stream->start(config); !st) return st.error();
  return std::unique_ptr<MicStream>(std::move(stream));
}

}  // namespace vantor::dictation
