// One resumable upload of a recording: resume through the URL kept in its draft or create a new
// upload, then send the file in chunks with retries, progress and the optional call wait.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/clock.hpp"
#include "core/result.hpp"
#include "drafts/store.hpp"
#include "upload/http_transport.hpp"

namespace vantor::upload {

struct UploadJob {
  std::filesystem::path path;  // guarded, canonical
  std::string endpoint;
  std::string token;
  std::string bucket;
  std::string object;
  std::string content_type;
};

// What the upload needs from its surroundings.
struct UploadEnv {
  std::shared_ptr<const Clock> clock;
  drafts::DraftsStore* store = nullptr;
  std::function<Result<std::unique_ptr<HttpTransport>>()> make_transport;
  // The perf flag that lets calls hold the upload back; read once per upload.
  std::function<bool()> wait_for_calls;
  std::function<bool()> call_active;
  std::function<bool()> cancelled;
  std::function<void(int percent)> progress;
};

inline constexpr std::chrono::milliseconds kRetryPauseStep{1500};
inline constexpr int kChunkRetries = 3;
// Acknowledged chunks in a row that leave the server's offset where it was: "upload_stalled".
inline constexpr int kStalledChunkLimit = 3;
inline constexpr std::chrono::seconds kCallWaitStep{5};
inline constexpr std::chrono::seconds kCallWaitTotal{1800};

// The bytes this call moved (final offset minus starting offset, 0 when lower), or a code.
Result<uint64_t> upload_file_tus(const UploadJob& job, const UploadEnv& env);

}  // namespace vantor::upload
