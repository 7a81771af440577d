/*
 * Commands that upload a recording and cancel such an upload. Both turn the path argument into the
 * same guarded key, and the shared UploadSets links them: the upload registers its key there and
 * looks it up for cancellation, while the cancel command marks it from another call. The upload
 * runs inside its command call, so the reply comes when it has ended.
 */
#include "core/text.hpp"
#include "upload/commands.hpp"

#include "drafts/store.hpp"
#include "meeting_detect/detection.hpp"
#include "perf_telemetry/perf_flags.hpp"
#include "recording/family.hpp"
#include "recording/path_guard.hpp"
#include "shell/app.hpp"
#include "upload/curl_transport.hpp"
#include "upload/tus_upload.hpp"
#include "upload/upload_sets.hpp"

namespace vantor::upload {
namespace {

// The path key: the guarded path as text, so two spellings of one file share it.
Result<std::pair<std::filesystem::path, std::string>> path_key(shell::App& app,
                                                               const std::string& path) {
  // The guard comes first, so a path it refuses reaches neither the sets nor the upload.
  auto guarded = recording::guard_recording_path(app, path);
  if (!guarded) return guarded.error();
  std::string key = text::utf8_lossy(guarded->string());
  return std::make_pair(std::move(guarded).value(), std::move(key));
}

// Removes the key from the sets when the upload's scope ends, by whichever return. Create it only
// after begin() succeeded: otherwise its destructor would end the entry of the upload already
// running. Copying is disabled because a copy would end the key twice.
class InFlight {
 public:
  InFlight(UploadSets& sets, std::string key) : sets_(sets), key_(std::move(key)) {}
  ~InFlight() { sets_.end(key_); }
  InFlight(const InFlight&) = delete;
  InFlight& operator=(const InFlight&) = delete;

 private:
  UploadSets& sets_;
  std::string key_;
};

}  // namespace

UploadDeps system_upload_deps() {
  UploadDeps deps;
  deps.make_transport = [] { return make_curl_transport(); };
  deps.call_active = [](shell::App& app) { return meeting_detect::is_call_active(app); };
  deps.wait_for_calls = [] {
    return perf_telemetry::perf_flag(perf_telemetry::PerfFlag::UploadCall);
  };
  return deps;
}

shell::CommandBody upload_recording_command(UploadDeps deps) {
  // The body owns its copy of deps. The callbacks below refer to that copy and to locals of this
  // call, so they must not be used after it returns.
  return [deps = std::move(deps)](shell::CommandCall& call) -> Result<shell::Reply> {
    shell::App& app = call.app;
    const std::string path_arg = call.args.str("path");
    auto key = path_key(app, path_arg);
    if (!key) return key.error();
    UploadSets& sets = upload_sets(app);
    // A second upload of the same file is turned away here, even under another spelling of its
    // path.
    if (!sets.begin(key->second)) return error("upload_in_flight");
    InFlight in_flight(sets, key->second);

    UploadJob job{key->first,
                  call.args.str("endpoint"),
                  call.args.str("token"),
                  call.args.str("bucket"),
                  call.args.str("object"),
                  call.args.str("contentType")};
    auto store = drafts::DraftsStore::for_app(app);
    UploadEnv env;
    env.clock = app.clock();
    env.store = &store;
    env.make_transport = deps.make_transport;
    env.wait_for_calls = deps.wait_for_calls;
    // Without a call_active function, no call counts as active.
    env.call_active = [&app, &deps] { return deps.call_active && deps.call_active(app); };
    env.cancelled = [&sets, k = key->second] { return sets.is_cancelled(k); };
    env.progress = [&app, &path_arg](int percent) {
      shell::Json payload = shell::Json::object();
      // The path as the caller wrote it, not the guarded one, so that the caller can match the
      // event to its request.
      payload["path"] = path_arg;
      payload["percent"] = percent;
      (void)app.emit(kUploadProgressEvent, payload);
    };
    auto moved = upload_file_tus(job, env);
    if (!moved) return moved.error();
    return shell::Reply{shell::Json(*moved)};
  };
}

Result<shell::Reply> cmd_cancel_recording_upload(shell::CommandCall& call) {
  auto key = path_key(call.app, call.args.str("path"));
  if (!key) return key.error();
  // Replies with what cancel() returns and does not wait for the upload to end; the upload notices
  // through its cancelled callback.
  return shell::Reply{shell::Json(upload_sets(call.app).cancel(key->second))};
}

}  // namespace vantor::upload
