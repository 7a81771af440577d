/*
 * Asks the sound server for its sources and recording streams over a private main loop that runs
 * on the calling thread. Once the connection is ready, two list queries are sent, and their
 * callbacks fill one shared Query while the loop dispatches. Streams are matched with monitor
 * sources only after both lists have ended, so the order of the replies does not matter.
 */
#include "meeting_detect/pulse_streams.hpp"

#include <pulse/pulseaudio.h>

#include <cstdlib>
#include <set>

namespace vantor::meeting_detect {
namespace {

// Filled by both callbacks. pending counts the lists that have not ended, and Raw keeps a stream's
// source index until the monitor sources are known.
struct Query {
  bool requested = false;
  bool failed = false;
  int pending = 0;
  std::set<uint32_t> monitor_sources;
  struct Raw {
    uint32_t source;
    RecordingStream stream;
  };
  std::vector<Raw> outputs;
};

// Runs once per source with eol 0, then once with a nonzero eol and no entry to read; a negative
// eol means the query failed. A failed list also lowers pending, so the wait ends and the failure
// is reported.
void on_source(pa_context*, const pa_source_info* i, int eol, void* user) {
  auto* q = static_cast<Query*>(user);
  if (eol < 0) q->failed = true;
  if (eol != 0) {
    --q->pending;
    return;
  }
  if (i->monitor_of_sink != PA_INVALID_INDEX) q->monitor_sources.insert(i->index);
}

void on_source_output(pa_context*, const pa_source_output_info* i, int eol, void* user) {
  auto* q = static_cast<Query*>(user);
  if (eol < 0) q->failed = true;
  if (eol != 0) {
    --q->pending;
    return;
  }
  RecordingStream s;
  if (const char* b = pa_proplist_gets(i->proplist, PA_PROP_APPLICATION_PROCESS_BINARY))
    s.binary = b;
  if (const char* p = pa_proplist_gets(i->proplist, PA_PROP_APPLICATION_PROCESS_ID)) {
    char* end = nullptr;
    long v = std::strtol(p, &end, 10);
    // The whole text must be a positive number: "123x" or "0" leaves pid unset, but the stream is
    // still kept.
    if (end && *end == '\0' && v > 0) s.pid = static_cast<pid_t>(v);
  }
  q->outputs.push_back({i->source, std::move(s)});
}

// Cleans up on every return path. The context goes before the loop because it was built on the
// loop's API.
struct Session {
  pa_mainloop* loop = pa_mainloop_new();
  pa_context* ctx = nullptr;
  ~Session() {
    if (ctx) {
      pa_context_disconnect(ctx);
      pa_context_unref(ctx);
    }
    if (loop) pa_mainloop_free(loop);
  }
};

}  // namespace

Result<std::vector<RecordingStream>> list_recording_streams(const Clock& clock,
                                                            std::chrono::milliseconds timeout) {
  Session s;
  if (!s.loop) return error("pulse_mainloop_failed");
  pa_proplist* props = pa_proplist_new();
  pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "Vantor meeting detection");
  s.ctx =
      pa_context_new_with_proplist(pa_mainloop_get_api(s.loop), "Vantor meeting detection", props);
  pa_proplist_free(props);
  if (!s.ctx) return error("pulse_context_failed");
  // This only begins connecting; success or failure shows up later in the context state polled
  // below.
  if (pa_context_connect(s.ctx, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
    return error("pulse_connect_failed");

  Query q;
  const auto deadline = clock.now() + timeout;
  while (clock.now() < deadline) {
    auto state = pa_context_get_state(s.ctx);
    if (!PA_CONTEXT_IS_GOOD(state)) return error("pulse_connect_failed");
    if (state == PA_CONTEXT_READY && !q.requested) {
      q.requested = true;
      q.pending = 2;
      pa_operation* a = pa_context_get_source_info_list(s.ctx, on_source, &q);
      pa_operation* b = pa_context_get_source_output_info_list(s.ctx, on_source_output, &q);
      if (!a || !b) {
        if (a) pa_operation_unref(a);
        if (b) pa_operation_unref(b);
        return error("pulse_query_failed");
      }
      // Dropping the handles does not cancel the queries; their callbacks still arrive.
      pa_operation_unref(a);
      pa_operation_unref(b);
    }
    // pending is also 0 before the queries are sent, so requested has to be tested too.
    if (q.requested && q.pending == 0) break;
    // Short polls, so the deadline above is what limits the wait.
    if (pa_mainloop_prepare(s.loop, 20'000) < 0 || pa_mainloop_poll(s.loop) < 0 ||
        pa_mainloop_dispatch(s.loop) < 0)
      return error("pulse_mainloop_failed");
  }
  if (!q.requested || q.pending != 0) return error("pulse_timeout");
  if (q.failed) return error("pulse_query_failed");
  std::vector<RecordingStream> out;
  for (auto& o : q.outputs) {
    o.stream.from_monitor = q.monitor_sources.count(o.source) != 0;
    out.push_back(std::move(o.stream));
  }
  return out;
}

}  // namespace vantor::meeting_detect
