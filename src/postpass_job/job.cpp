#include "postpass_job/job.hpp"
#include "core/text.hpp"

#include <pthread.h>

#include <atomic>
#include <filesystem>
#include <system_error>
#include <thread>

#include "drafts/operations.hpp"
#include "postpass/durations.hpp"
#include "postpass_job/clean_family.hpp"
#include "recording/capture_link.hpp"
#include "recording/capture_status.hpp"
#include "recording/family.hpp"

namespace vantor::postpass_job {
namespace {

std::atomic<uint64_t> g_in_flight{0};

// Counts the job while it lives; released early at its place in the job, or on any way out.
class InFlight {
 public:
  InFlight() { g_in_flight.fetch_add(1); }
  ~InFlight() { release(); }
  InFlight(const InFlight&) = delete;
  InFlight& operator=(const InFlight&) = delete;
  void release() {
    if (held_) g_in_flight.fetch_sub(1);
    held_ = false;
  }

 private:
  bool held_ = true;
};

bool flag_on(shell::App& app, std::string_view name) {
  auto link = app.states().try_get<recording::CaptureLink>();
  return link && link->hooks.perf_flag(name);
}

// A runner that breaks off (on its thread or here) leaves the raw recording as the result.
std::optional<RunnerOutput> run_guarded(shell::App& app, const PostpassJob& job,
                                        const std::optional<std::string>& family, bool wait,
                                        bool fused, const RunnerDeps& deps) {
  try {
    return postpass_runner(app, job.path, family, wait, fused, deps);
  } catch (...) {
    return std::nullopt;
  }
}

std::optional<RunnerOutput> run_on_own_thread(shell::App& app, const PostpassJob& job,
                                              const std::optional<std::string>& family, bool fused,
                                              const RunnerDeps& deps) {
  std::optional<RunnerOutput> out;
  try {
    std::thread t([&] {
      pthread_setname_np(pthread_self(), "vantor-postpass");
      out = run_guarded(app, job, family, true, fused, deps);
    });
    t.join();
    return out;
  } catch (const std::system_error&) {
    return run_guarded(app, job, family, true, fused, deps);
  }
}

std::vector<std::string> keep_names(const std::string& raw, const std::string& output) {
  std::vector<std::string> keep;
  for (const auto* p : {&raw, &output}) {
    auto name = recording::file_name_of(*p);
    if (name && text::is_valid_utf8(*name)) keep.emplace_back(*name);
  }
  return keep;
}

}  // namespace

uint64_t postpass_in_flight() {
  return g_in_flight.load();
}

void spawn_postpass(shell::App& app, PostpassJob job, RunnerDeps deps) {
  if (auto family = recording::recording_family(job.path))
    recording::note_session_family(app, *family);
  auto body = [&app, job = std::move(job), deps = std::move(deps)] {
    postpass_task(app, job, deps);
  };
  if (!app.pool().spawn(body)) body();
}

void postpass_task(shell::App& app, const PostpassJob& job, const RunnerDeps& deps) {
  const auto family = recording::recording_family(job.path);
  const bool dedicated = flag_on(app, "vantor-perf-postpass");
  const bool fused = flag_on(app, "vantor-perf-postpass-fused");

  std::optional<InFlight> counted;
  std::optional<RunnerOutput> ran;
  if (dedicated) {
    counted.emplace();
    ran = run_on_own_thread(app, job, family, fused, deps);
  } else {
    ran = run_guarded(app, job, family, false, fused, deps);
  }
  if (!ran) {
    recording::publish_capture_status(app, "ERROR aec3_panicked failover_raw", family);
    ran = RunnerOutput{job.path, {"aec_failed"}};
  }

  if (family) {
    auto store = drafts::DraftsStore::for_app(app);
    // The flags go in before the draft turns ready too: a draft still processing when the
    // program dies runs its post-pass again at the next start, one already ready would keep no
    // flags. Again after, for a draft that advancing creates.
    drafts::set_quality_flags(store, *family, ran->quality_flags);
    drafts::advance_draft(
        store, *family, ran->output, job.client, drafts::DraftStatus::Ready,
        [](const std::filesystem::path& p) { return postpass::wav_duration_secs(p.string()); });
    drafts::set_quality_flags(store, *family, ran->quality_flags);
    recording::log_capture_event("ready", family);
  }
  recording::publish_capture_status(app, "STATUS stopped " + ran->output, family);

  auto parent = std::filesystem::path(job.path).parent_path();
  if (auto cleaned = recording::recording_family_for_path(job.path); cleaned && !parent.empty())
    clean_family_artifacts(parent, cleaned.value(), keep_names(job.path, ran->output));

  if (counted) counted->release();
  // Through the exit request, so another counted job still running holds the quit again.
  if (auto st = app.states().try_get<recording::PendingExitState>()) {
    if (st->pending.exchange(false)) app.request_exit(0);
  }
}

}  // namespace vantor::postpass_job
