// One run of the post-pass for the job: the call wait when asked for, the pipeline, and the
// line with each stage's time.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "postpass/run_postpass.hpp"
#include "shell/app.hpp"

namespace vantor::postpass_job {

// What the runner reaches outside itself; tests swap in a scripted call and pipeline.
struct RunnerDeps {
  std::function<bool(shell::App&)> is_call_active;
  std::function<postpass::PostpassResult(const std::string& input,
                                         const postpass::PostpassOptions& options,
                                         postpass::PostpassReporter& reporter)>
      run;
};
RunnerDeps default_runner_deps();

struct RunnerOutput {
  std::string output;
  std::vector<std::string> quality_flags;
};

RunnerOutput postpass_runner(shell::App& app, const std::string& path,
                             const std::optional<std::string>& family, bool wait_for_call,
                             bool fused, const RunnerDeps& deps);

}  // namespace vantor::postpass_job
