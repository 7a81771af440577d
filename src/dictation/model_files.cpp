/*
 * Brings the speech model's files to disk and publishes the progress. prepare_dictation_model
 * decides under the state lock whether a download is needed and starts one on a detached thread,
 * which fetches the files one after another over a single curl handle. Each file is served as
 * numbered parts that are appended to a local ".part" file, renamed once it has its full size; an
 * interrupted download resumes from that file's length. The outcome lands in the shared
 * file_state, and waiting stops are woken through `changed`.
 */
#include "dictation/model_files.hpp"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/log.hpp"
#include "core/paths.hpp"

namespace vantor::dictation {
namespace {

// Uses the returned pointer, not buf, because the GNU strerror_r may answer with a static string.
// ENOENT gives "No such file or directory (os error 2)".
std::string os_text(int err) {
  char buf[256];
  return std::string(strerror_r(err, buf, sizeof buf)) + " (os error " + std::to_string(err) + ")";
}

// Emits under the dictation lock (held by the caller), so events keep the order of changes.
void emit_progress(const DictationContext& ctx, ModelFileState state, uint8_t pct) {
  if (ctx.emit) ctx.emit(kProgressEvent, progress_payload(state, pct));
}

// Anything but a regular file, such as a directory, counts as absent.
std::optional<uint64_t> size_on_disk(const std::filesystem::path& p) {
  struct stat st;
  if (::stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<uint64_t>(st.st_size);
}

// Files are judged by name and exact size; their contents are not read.
bool files_complete(const ModelSource& src, const std::filesystem::path& folder) {
  for (const auto& f : src.files) {
    auto size = size_on_disk(folder / f.name);
    if (!size || *size != f.size) return false;
  }
  return true;
}

struct CurlDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

// Downloads one file, resuming where an earlier attempt stopped. It borrows the context, the curl
// handle and the file entry, so all three must outlive it.
class FileDownload {
 public:
  FileDownload(const DictationContext& ctx, CURL* curl, const ModelFile& file,
               const std::filesystem::path& folder, uint64_t finished)
      : ctx_(ctx),
        curl_(curl),
        file_(file),
        final_(folder / file.name),
        part_(folder / (file.name + ".part")),
        finished_(finished) {}
  ~FileDownload() { close_part(); }

  Status run();

 private:
  // State of a single HTTP answer, fresh for each request; the curl callbacks fill it in.
  struct Answer {
    uint64_t r = 0;         // offset within the part asked for
    uint64_t part_end = 0;  // first byte after the part
    bool started = false;
    long status = 0;
    std::string content_range;
    std::optional<std::string> error;
    bool wrong_size = false;
    uint64_t received = 0;
  };

  Status fetch_part(Answer& a);
  std::optional<std::string> begin_body(Answer& a);
  std::optional<std::string> write(const char* data, size_t n, Answer& a);
  void progress();
  void close_part() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  // Deletes the partial file so that the next attempt starts from nothing. The other errors leave
  // it in place to be resumed.
  Status wrong_size() {
    close_part();
    ::unlink(part_.c_str());
    return error("model download: " + file_.name + " has the wrong size");
  }

  static size_t on_header(char* data, size_t size, size_t n, void* self);
  static size_t on_body(char* data, size_t size, size_t n, void* self);

  const DictationContext& ctx_;
  CURL* curl_;
  const ModelFile& file_;
  std::filesystem::path final_;
  std::filesystem::path part_;
  // Total size of the files before this one, needed for the overall percentage.
  uint64_t finished_;
  // Bytes of the file held so far; the write position of fd_ is kept equal to it.
  uint64_t offset_ = 0;
  int fd_ = -1;
  // Set only while a transfer runs; the callbacks find the answer they belong to through it.
  Answer* current_ = nullptr;
};

// Requests part after part until the offset reaches the file's size, then renames the result into
// place. A file already there in full size is left alone.
Status FileDownload::run() {
  const uint64_t S = file_.size;
  if (auto size = size_on_disk(final_); size && *size == S) return ok_status();

  uint64_t start = 0;
  // A partial file longer than expected is cut to the full size; one that is exactly full goes
  // straight to the rename below.
  if (auto size = size_on_disk(part_)) start = std::min(*size, S);
  // Opened without O_TRUNC, which would throw away the bytes to resume from.
  fd_ = ::open(part_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0) return error(os_text(errno));
  if (::ftruncate(fd_, static_cast<off_t>(start)) != 0 ||
      ::lseek(fd_, static_cast<off_t>(start), SEEK_SET) < 0) {
    return error(os_text(errno));
  }
  offset_ = start;

  const uint64_t P = ctx_.models.part_size;
  int empty_answers = 0;
  for (;;) {
    if (offset_ >= S) {
      close_part();
      if (offset_ > S) return wrong_size();
      return rename_with_retry(part_, final_, *ctx_.clock);
    }
    Answer a;
    // With parts of 100 bytes and an offset of 250, r is 50 and part_end is 300: the request is
    // for part 2 from its byte 50.
    a.r = offset_ % P;
    a.part_end = (offset_ / P + 1) * P;
    if (auto st = fetch_part(a); !st) return st;
    if (offset_ == S) continue;
    // The last part may be shorter than the others, but the check above has dealt with it; any
    // other part must end on a boundary.
    if (offset_ % P != 0) return error("model download: " + file_.name + " stopped short");
    // On a part boundary: the next part, or the same one again after an empty answer.
    if (a.received == 0) {
      // Only empty answers in a row count towards the limit, since any received byte resets it.
      // This keeps a server that sends nothing from looping forever.
      if (++empty_answers > kMaxEmptyAnswers) {
        return error("model download: " + file_.name + " stopped short");
      }
    } else {
      empty_answers = 0;
    }
  }
}

// Requests the rest of the part that offset_ lies in. The part number becomes a suffix of at least
// three digits, so part 2 ends in ".002".
Status FileDownload::fetch_part(Answer& a) {
  const uint64_t k = offset_ / ctx_.models.part_size;
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, ".%03llu", static_cast<unsigned long long>(k));
  const std::string url = ctx_.models.base_url + file_.name + suffix;

  std::unique_ptr<curl_slist, ListDeleter> headers;
  if (a.r != 0) {
    const std::string range = "Range: bytes=" + std::to_string(a.r) + "-";
    headers.reset(curl_slist_append(nullptr, range.c_str()));
    if (!headers) return error("out of memory");
  }
  char errbuf[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(curl_, CURLOPT_ERRORBUFFER, errbuf);
  curl_easy_setopt(curl_, CURLOPT_HEADERFUNCTION, &FileDownload::on_header);
  curl_easy_setopt(curl_, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &FileDownload::on_body);
  curl_easy_setopt(curl_, CURLOPT_WRITEDATA, this);
  current_ = &a;
  const CURLcode rc = curl_easy_perform(curl_);
  current_ = nullptr;
  // The handle is reused for the next part, while the header list and the error buffer are local;
  // curl must not keep pointers to them.
  curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, nullptr);
  curl_easy_setopt(curl_, CURLOPT_ERRORBUFFER, nullptr);

  // A callback that refuses data makes curl report a plain write error, so the reasons noted by
  // the callbacks are looked at first.
  if (a.wrong_size) return wrong_size();
  if (a.error) return error(*a.error);
  if (rc != CURLE_OK) {
    std::string text = curl_easy_strerror(rc);
    if (errbuf[0]) text += std::string(": ") + errbuf;
    return error(text);
  }
  // With an empty body on_body never ran, so the status is still unchecked; without this an empty
  // 404 would pass as success.
  if (!a.started) {
    if (auto e = begin_body(a)) return error(*e);
  }
  return ok_status();
}

// Runs once per answer, before its first byte is written (or after an empty body).
std::optional<std::string> FileDownload::begin_body(Answer& a) {
  a.started = true;
  curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &a.status);
  // Redirects are not followed here, so a 302 also ends as an error.
  if (a.status < 200 || a.status > 299) return "model download: HTTP " + status_text(a.status);
  if (a.status == 206) {
    // A partial answer must start at the byte asked for, or its bytes land in the wrong place.
    unsigned long long first = 0;
    if (std::sscanf(a.content_range.c_str(), "bytes %llu-", &first) != 1 || first != a.r) {
      return "model download: " + file_.name + " answered a range that does not start at byte " +
             std::to_string(a.r);
    }
  } else if (a.r != 0) {
    // The whole part came back: start the part over.
    offset_ -= a.r;
    a.r = 0;
    if (::ftruncate(fd_, static_cast<off_t>(offset_)) != 0 ||
        ::lseek(fd_, static_cast<off_t>(offset_), SEEK_SET) < 0) {
      return os_text(errno);
    }
  }
  return std::nullopt;
}

std::optional<std::string> FileDownload::write(const char* data, size_t n, Answer& a) {
  if (!a.started) {
    if (auto e = begin_body(a)) return e;
  }
  // Checked before writing, so no byte beyond the part or the file reaches the disk. At offset 290
  // with part_end 300, a block of 20 bytes is refused.
  if (offset_ + n > file_.size || offset_ + n > a.part_end) {
    a.wrong_size = true;
    // The empty text only stops the transfer; fetch_part builds the real message from the
    // wrong_size flag.
    return std::string();
  }
  size_t done = 0;
  // write() may take fewer bytes than offered or be interrupted by a signal, so it is repeated
  // until the block is stored.
  while (done < n) {
    const ssize_t w = ::write(fd_, data + done, n - done);
    if (w < 0) {
      if (errno == EINTR) continue;
      return os_text(errno);
    }
    done += static_cast<size_t>(w);
  }
  offset_ += n;
  a.received += n;
  progress();
  return std::nullopt;
}

// Locks the state itself, so it must be called without that lock. With 300 bytes finished, an
// offset of 250 and a total of 1000, the result is 55.
void FileDownload::progress() {
  const uint64_t total = ctx_.models.total_size();
  if (total == 0) return;
  uint64_t p = (finished_ + offset_) * 100 / total;
  // 100 is kept for the Ready state, which is set only after the last rename.
  if (p > 99) p = 99;
  auto& s = *ctx_.state;
  std::lock_guard lock(s.mu);
  // One event per changed percentage, not per block. The value can also fall, when a part is
  // started over.
  if (p != s.pct) {
    s.pct = static_cast<uint8_t>(p);
    emit_progress(ctx_, s.file_state, s.pct);
  }
}

// curl hands over one header line at a time, without a terminating zero, hence the copy. Header
// names are compared without regard to case.
size_t FileDownload::on_header(char* data, size_t size, size_t n, void* self) {
  auto* d = static_cast<FileDownload*>(self);
  const size_t len = size * n;
  std::string line(data, len);
  if (!d->current_) return len;
  if (line.rfind("HTTP/", 0) == 0) {
    d->current_->content_range.clear();  // a new answer (after an interim one)
  } else if (line.size() > 14 && strncasecmp(line.c_str(), "content-range:", 14) == 0) {
    std::string v = line.substr(14);
    const size_t b = v.find_first_not_of(" \t");
    const size_t e = v.find_last_not_of(" \t\r\n");
    d->current_->content_range = b == std::string::npos ? "" : v.substr(b, e - b + 1);
  }
  return len;
}

size_t FileDownload::on_body(char* data, size_t size, size_t n, void* self) {
  auto* d = static_cast<FileDownload*>(self);
  const size_t len = size * n;
  // Taking fewer bytes than offered makes curl abort the transfer.
  if (!d->current_) return 0;
  if (auto e = d->write(data, len, *d->current_)) {
    if (!d->current_->wrong_size) d->current_->error = *e;
    return 0;  // stops the transfer
  }
  return len;
}

}  // namespace

nlohmann::ordered_json progress_payload(ModelFileState state, uint8_t pct) {
  return nlohmann::ordered_json{{"pct", pct},
                        {"ready", state == ModelFileState::Ready},
                        {"failed", state == ModelFileState::Failed}};
}

// Returns as soon as the download is started; its outcome shows up later in file_state. Calling it
// again while a download runs or after it has finished only repeats the progress event.
Status prepare_dictation_model(const DictationContext& ctx) {
  auto folder = dictation_model_dir(ctx);
  if (!folder) return folder.error();
  auto& s = *ctx.state;
  {
    std::lock_guard lock(s.mu);
    if (s.file_state == ModelFileState::Downloading || s.file_state == ModelFileState::Ready) {
      // Asking again clears an earlier load failure, so that the load can be tried once more.
      s.load_failed = false;
      emit_progress(ctx, s.file_state, s.pct);
      return ok_status();
    }
    if (files_complete(ctx.models, *folder)) {
      s.file_state = ModelFileState::Ready;
      s.pct = 100;
      emit_progress(ctx, s.file_state, s.pct);
      s.changed.notify_all();
      return ok_status();
    }
    // Set under the same lock as the check above, so two callers at once cannot both start a
    // download.
    s.file_state = ModelFileState::Downloading;
    s.load_failed = false;
    emit_progress(ctx, s.file_state, s.pct);
  }
  try {
    // The detached thread gets its own copies of the context and the folder, as it outlives this
    // call.
    std::thread(download_dictation_model, ctx, *folder).detach();
  } catch (const std::system_error& e) {
    std::lock_guard lock(s.mu);
    // Without this the state would stay at Downloading with no thread behind it, and a stop would
    // wait until its limit.
    s.file_state = ModelFileState::Failed;
    emit_progress(ctx, s.file_state, s.pct);
    s.changed.notify_all();
    return error(std::string("could not start the model download: ") + e.what());
  }
  return ok_status();
}

// Stops at the first file that fails. Files completed before it stay on disk and are skipped by
// the next attempt.
Status fetch_model_files(const DictationContext& ctx, const std::filesystem::path& folder) {
  if (auto st = AppPaths::create_private_dirs(folder); !st) return st;
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) return error("could not create the HTTP client");
  // Keeps curl from using signals for time-outs, which do not work reliably in a program with
  // several threads.
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT,
                   static_cast<long>(ctx.models.connect_timeout.count()));
  // A stalled answer (no byte for the read time-out) fails; a slow but moving one never does.
  curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_TIME,
                   static_cast<long>(ctx.models.read_timeout.count()));
  curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
  uint64_t finished = 0;
  for (const auto& f : ctx.models.files) {
    FileDownload d(ctx, curl.get(), f, folder, finished);
    if (auto st = d.run(); !st) return st;
    // Files found complete on disk count as well, so a resumed download does not begin its
    // percentage at zero.
    finished += f.size;
  }
  return ok_status();
}

// The body of the download thread. It publishes the final state and wakes the waiting stops under
// the lock, then releases it before asking for the model load.
void download_dictation_model(DictationContext ctx, std::filesystem::path folder) {
  const Status result = fetch_model_files(ctx, folder);
  auto& s = *ctx.state;
  {
    std::lock_guard lock(s.mu);
    if (result) {
      s.file_state = ModelFileState::Ready;
      s.pct = 100;
    } else {
      log::warn(log::kDictation, "dictation model download failed: " + result.code());
      s.file_state = ModelFileState::Failed;
    }
    emit_progress(ctx, s.file_state, s.pct);
    s.changed.notify_all();
  }
  if (result) load_dictation_model_if_wanted(ctx);
}

// Tries up to six times with 500 ms between tries, so a lasting failure is reported after about
// 2.5 s on the given clock.
Status rename_with_retry(const std::filesystem::path& from, const std::filesystem::path& to,
                         const Clock& clock) {
  for (int retry = 0;; ++retry) {
    if (::rename(from.c_str(), to.c_str()) == 0) return ok_status();
    const std::string text = os_text(errno);
    if (retry == 5) return error(text);
    log::warn("vantor_lib::dictation",
              "[dictation] rename retry " + std::to_string(retry + 1) + ": " + text);
    clock.sleep_for(std::chrono::milliseconds(500));
  }
}

// 404 gives "404 Not Found"; a code not in the table, such as 599, gives "599 <unknown status
// code>".
std::string status_text(long code) {
  static const std::pair<long, const char*> kPhrases[] = {
      {100, "Continue"},
      {101, "Switching Protocols"},
      {102, "Processing"},
      {200, "OK"},
      {201, "Created"},
      {202, "Accepted"},
      {203, "Non Authoritative Information"},
      {204, "No Content"},
      {205, "Reset Content"},
      {206, "Partial Content"},
      {207, "Multi-Status"},
      {208, "Already Reported"},
      {226, "IM Used"},
      {300, "Multiple Choices"},
      {301, "Moved Permanently"},
      {302, "Found"},
      {303, "See Other"},
      {304, "Not Modified"},
      {305, "Use Proxy"},
      {307, "Temporary Redirect"},
      {308, "Permanent Redirect"},
      {400, "Bad Request"},
      {401, "Unauthorized"},
      {402, "Payment Required"},
      {403, "Forbidden"},
      {404, "Not Found"},
      {405, "Method Not Allowed"},
      {406, "Not Acceptable"},
      {407, "Proxy Authentication Required"},
      {408, "Request Timeout"},
      {409, "Conflict"},
      {410, "Gone"},
      {411, "Length Required"},
      {412, "Precondition Failed"},
      {413, "Payload Too Large"},
      {414, "URI Too Long"},
      {415, "Unsupported Media Type"},
      {416, "Range Not Satisfiable"},
      {417, "Expectation Failed"},
      {418, "I'm a teapot"},
      {421, "Misdirected Request"},
      {422, "Unprocessable Entity"},
      {423, "Locked"},
      {424, "Failed Dependency"},
      {426, "Upgrade Required"},
      {428, "Precondition Required"},
      {429, "Too Many Requests"},
      {431, "Request Header Fields Too Large"},
      {451, "Unavailable For Legal Reasons"},
      {500, "Internal Server Error"},
      {501, "Not Implemented"},
      {502, "Bad Gateway"},
      {503, "Service Unavailable"},
      {504, "Gateway Timeout"},
      {505, "HTTP Version Not Supported"},
      {506, "Variant Also Negotiates"},
      {507, "Insufficient Storage"},
      {508, "Loop Detected"},
      {510, "Not Extended"},
      {511, "Network Authentication Required"},
  };
  for (const auto& [c, phrase] : kPhrases) {
    if (c == code) return std::to_string(code) + " " + phrase;
  }
  return std::to_string(code) + " <unknown status code>";
}

}  // namespace vantor::dictation
