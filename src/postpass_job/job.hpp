// The background job that carries one finished recording through the post-pass and back into
// its draft, then ends the program when a quit was held back for it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "postpass_job/runner.hpp"
#include "recording/states.hpp"
#include "shell/app.hpp"

namespace vantor::postpass_job {

struct PostpassJob {
  std::string path;  // the raw recording
  std::optional<recording::RecordingClient> client;
};

// Jobs running on their own post-pass thread; a quit waits while this is above 0.
uint64_t postpass_in_flight();

// Queues the job on the blocking pool and returns at once.
void spawn_postpass(shell::App& app, PostpassJob job, RunnerDeps deps = default_runner_deps());

// The job's body.
void postpass_task(shell::App& app, const PostpassJob& job, const RunnerDeps& deps);

}  // namespace vantor::postpass_job
