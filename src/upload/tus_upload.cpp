/*
 * Uploads one file by the tus protocol, blocking the calling thread until it ends. upload_file_tus
 * checks the file and obtains a transport; run then asks the server about a kept URL with HEAD, or
 * creates an upload with POST, and transfer loops over the chunks: wait for calls, read, PATCH, go
 * on from the offset the server confirms. A failed transfer leaves the kept URL in the store, so a
 * later call can resume. Cancellation is tested between chunks and during the call wait, not
 * inside a request or its retries.
 */
#include "upload/tus_upload.hpp"
#include "core/text.hpp"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "core/log.hpp"
#include "core/unique_fd.hpp"
#include "drafts/operations.hpp"
#include "recording/family.hpp"
#include "upload/curl_transport.hpp"
#include "upload/tus_protocol.hpp"

namespace vantor::upload {
namespace {

using Headers = std::vector<std::pair<std::string, std::string>>;

bool is_2xx(long status) {
  return status >= 200 && status <= 299;
}

// Holds references to the job, the environment and the transport, so it must not outlive them;
// upload_file_tus keeps all three alive across run.
class Uploader {
 public:
  Uploader(const UploadJob& job, const UploadEnv& env, HttpTransport& http, uint64_t size)
      : job_(job), env_(env), http_(http), size_(size) {
    // This text is the key under which the store keeps the URL; the file itself is opened by the
    // original path.
    path_text_ = text::utf8_lossy(job.path.string());
  }

  Result<uint64_t> run() {
    const std::string family = recording::recording_family(path_text_).value_or("unknown");
    std::optional<std::string> url;
    uint64_t offset = 0;

    auto kept = env_.store ? drafts::kept_tus_upload(*env_.store, path_text_) : std::nullopt;
    if (!kept) {
      log_info("tus_restart reason=no_url");
    } else if (!kept_url_is_fresh(static_cast<uint64_t>(env_.clock->unix_ms()),
                                  kept->created_at_ms)) {
      log_info("tus_restart reason=expired");
      forget_url();
    } else {
      auto head = http_.send(request("HEAD", kept->url, auth_headers()));
      if (!head) return error("upload_head_failed");
      const long status = head->status;
      // Only 404 and 410 are taken to mean that the upload is gone. After another failure, such as
      // 500, the call ends with the URL still kept, so a later call can ask again.
      if (status != 404 && status != 410 && !is_2xx(status)) return error("upload_head_failed");
      std::optional<uint64_t> server = std::nullopt;
      // An offset beyond the file is unusable and leads to a new upload. One equal to the size is
      // accepted: transfer then sends nothing and the result is 0.
      if (is_2xx(status)) server = parse_upload_offset(head->header("upload-offset"), size_);
      if (server) {
        url = kept->url;
        offset = *server;
        log_info("tus_resume family=" + family + " offset=" + std::to_string(offset) + "/" +
                 std::to_string(size_));
      } else {
        // A 410 and a 2xx without a usable offset also come here and are logged under the same
        // reason.
        log_info("tus_restart reason=404");
        forget_url();
      }
    }
    if (!url) {
      auto created = create();
      if (!created) return created.error();
      url = std::move(created).value();
      offset = 0;
    }
    return transfer(*url, offset);
  }

 private:
  void log_info(const std::string& message) { log::info(log::kUpload, message); }

  void forget_url() {
    if (env_.store) (void)drafts::clear_tus_upload_url(*env_.store, path_text_);
  }

  Headers auth_headers() const {
    return {{"authorization", "Bearer " + job_.token}, {"tus-resumable", kTusVersion}};
  }

  static HttpRequest request(std::string method, std::string url, Headers headers) {
    HttpRequest r;
    r.method = std::move(method);
    r.url = std::move(url);
    r.headers = std::move(headers);
    return r;
  }

  Result<std::string> create() {
    Headers headers = auth_headers();
    headers.emplace_back("upload-length", std::to_string(size_));
    headers.emplace_back("upload-metadata",
                         tus_metadata(job_.bucket, job_.object, job_.content_type));
    auto response = http_.send(request("POST", job_.endpoint, std::move(headers)));
    if (!response) return error("upload_create_failed");
    if (!is_2xx(response->status))
      return error("upload_create_status_" + std::to_string(response->status));
    const std::string* location = response->header("location");
    if (!location || !is_header_text(*location)) return error("upload_no_location");
    std::string url;
    // An absolute URL is taken as sent; other values, relative paths included, go through
    // resolve_location.
    if (location->rfind("http://", 0) == 0 || location->rfind("https://", 0) == 0) {
      url = *location;
    } else {
      auto resolved = resolve_location(job_.endpoint, *location);
      if (!resolved) return resolved.error();
      url = std::move(resolved).value();
    }
    // Stored before the first byte is sent, so even a failure in the first chunk leaves something
    // to resume.
    if (env_.store) drafts::set_tus_upload_url(*env_.store, path_text_, url);
    return url;
  }

  bool cancelled() const { return env_.cancelled && env_.cancelled(); }
  bool call_active() const { return env_.call_active && env_.call_active(); }

  void progress(uint64_t offset) {
    if (env_.progress) env_.progress(progress_percent(offset, size_));
  }

  Result<uint64_t> transfer(const std::string& url, uint64_t start) {
    UniqueFd fd(::open(job_.path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return error("upload_open_failed");
    const bool wait_for_calls = env_.wait_for_calls && env_.wait_for_calls();
    // One buffer of 6 MiB serves the whole upload, so memory use does not grow with the file.
    std::vector<uint8_t> buffer(kChunkBytes, 0);
    // A resumed upload shows its starting percentage at once, before the first chunk is through.
    progress(start);
    // Counts across all chunks, not for each: 1800 seconds in steps of 5 allow at most 360 pauses
    // per upload.
    std::chrono::milliseconds waited{0};

    uint64_t offset = start;
    // A server that keeps acknowledging without moving past what it already had would keep us
    // sending the same bytes forever.
    uint64_t furthest = start;
    int stalled = 0;
    while (offset < size_) {
      if (cancelled()) return error("upload_cancelled");
      if (wait_for_calls) {
        // Once the total is used up, calls no longer hold the upload back.
        bool in_call = call_active();
        while (in_call && waited < kCallWaitTotal) {
          if (cancelled()) return error("upload_cancelled");
          env_.clock->sleep_for(kCallWaitStep);
          waited += kCallWaitStep;
          in_call = call_active();
        }
      }
      // The server may confirm an offset other than the end of the last read, so the file position
      // is set anew for each chunk.
      if (::lseek(fd.get(), static_cast<off_t>(offset), SEEK_SET) < 0)
        return error("upload_seek_failed");
      // A file of 15 MiB goes out as 6, 6 and 3 MiB.
      const uint64_t n = std::min<uint64_t>(size_ - offset, kChunkBytes);
      if (auto s = read_chunk(fd.get(), buffer.data(), n); !s) return s.error();
      auto next = send_chunk(url, buffer.data(), offset, offset + n);
      if (!next) return next.error();
      offset = *next;
      if (offset > furthest) {
        furthest = offset;
        // Only a new furthest offset clears the count. With furthest at 12 MiB, answers of 6, 12
        // and 12 MiB make three stalled chunks in a row and end the upload, although the second
        // did move forward.
        stalled = 0;
      } else if (++stalled == kStalledChunkLimit) {
        return error("upload_stalled");
      }
    }
    return offset >= start ? offset - start : 0;
  }

  static Status read_chunk(int fd, uint8_t* out, uint64_t n) {
    uint64_t got = 0;
    while (got < n) {
      // read may deliver less than was asked for, so the loop goes on from what it has until the
      // chunk is full.
      ssize_t r = ::read(fd, out + got, n - got);
      if (r > 0) {
        got += static_cast<uint64_t>(r);
        continue;
      }
      // The size was taken before the upload began, so an early end of file means the file has
      // shrunk since.
      if (r == 0) return error("upload_file_truncated");
      if (errno == EINTR) continue;
      if (errno == EPIPE) return error("upload_file_truncated");
      return error("upload_read_failed");
    }
    return {};
  }

  // Sends [chunk_start, chunk_end) and answers where the next chunk starts.
  Result<uint64_t> send_chunk(const std::string& url, const uint8_t* chunk, uint64_t chunk_start,
                              uint64_t chunk_end) {
    int attempts = 0;
    uint64_t send_from = chunk_start;
    for (;;) {
      Headers headers = auth_headers();
      headers.emplace_back("upload-offset", std::to_string(send_from));
      headers.emplace_back("content-type", "application/offset+octet-stream");
      HttpRequest patch = request("PATCH", url, std::move(headers));
      // A retry can start inside the chunk: for a chunk from 6 to 12 MiB with the server at 8, the
      // pointer skips 2 MiB and 4 MiB are sent.
      patch.body = chunk + (send_from - chunk_start);
      patch.body_size = chunk_end - send_from;
      auto response = http_.send(patch);
      if (response && is_2xx(response->status)) {
        // A success without a readable offset counts as the whole chunk stored.
        uint64_t next = parse_upload_offset(response->header("upload-offset")).value_or(chunk_end);
        progress(next);
        return next;
      }
      if (attempts == kChunkRetries) return error("upload_chunk_failed");
      ++attempts;
      // The pauses grow to 1.5, 3 and 4.5 seconds; a fourth failed PATCH ends the chunk without
      // another pause.
      env_.clock->sleep_for(attempts * kRetryPauseStep);
      auto head = http_.send(request("HEAD", url, auth_headers()));
      // Without an answer the next PATCH repeats from the same send_from. The failed HEAD does not
      // use up an attempt of its own.
      if (!head) continue;
      auto server = parse_upload_offset(head->header("upload-offset"));
      if (!server) continue;
      // The server may have stored the bytes although the PATCH answer was lost; the chunk is then
      // done and is not sent again.
      if (*server >= chunk_end) {
        progress(*server);
        return *server;
      }
      // Only this chunk is in memory; a server that lost acknowledged bytes is left to the
      // next call, which resumes from whatever the server then reports.
      if (*server < chunk_start) return error("upload_chunk_failed");
      send_from = *server;
    }
  }

  const UploadJob& job_;
  const UploadEnv& env_;
  HttpTransport& http_;
  // Fixed for the whole run, so the declared length, the chunk bounds and the percentages agree
  // even if the file grows meanwhile.
  const uint64_t size_;
  std::string path_text_;
};

}  // namespace

Result<uint64_t> upload_file_tus(const UploadJob& job, const UploadEnv& env) {
  struct stat st {};
  // Only a regular file is uploaded: the recordings folder itself passes the path guard.
  if (::stat(job.path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    return error("upload_open_failed");
  const auto size = static_cast<uint64_t>(st.st_size);
  if (size == 0) return error("upload_empty_file");
  // A cancel that came early ends the call before a transport is made or a request sent.
  if (env.cancelled && env.cancelled()) return error("upload_cancelled");
  auto transport = env.make_transport ? env.make_transport() : make_curl_transport();
  if (!transport || !transport.value()) return error("upload_client_failed");
  Uploader uploader(job, env, *transport.value(), size);
  return uploader.run();
}

}  // namespace vantor::upload
