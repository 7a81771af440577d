// The upload commands: `upload_recording` and `cancel_recording_upload`.
#pragma once

#include <functional>
#include <memory>

#include "core/result.hpp"
#include "shell/command.hpp"
#include "upload/http_transport.hpp"

namespace vantor::upload {

inline constexpr const char* kUploadProgressEvent = "vantor-upload-progress";

// What the upload command takes from the rest of the program; tests put in their own.
struct UploadDeps {
  std::function<Result<std::unique_ptr<HttpTransport>>()> make_transport;
  std::function<bool(shell::App&)> call_active;
  std::function<bool()> wait_for_calls;
};

// libcurl, the meeting detector's call test and the perf flag "vantor-perf-upload-call".
UploadDeps system_upload_deps();

shell::CommandBody upload_recording_command(UploadDeps deps);
Result<shell::Reply> cmd_cancel_recording_upload(shell::CommandCall& call);

}  // namespace vantor::upload
