// A headless program with the upload commands bound to scripted surroundings: an HTTP transport
// the test scripts, a clock that records every sleep, a call detector and the perf flag.
#pragma once

#include <stdlib.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "core/clock.hpp"
#include "core/log.hpp"
#include "desktop/run.hpp"
#include "drafts/draft_json.hpp"
#include "shell/headless/headless_app.hpp"
#include "tests/support/temp_dir.hpp"
#include "upload/commands.hpp"
#include "upload/http_transport.hpp"

namespace vantor::upload::testing {

namespace fs = std::filesystem;
using shell::Json;

using vantor::testing::read_file;
using vantor::testing::TempDir;
using vantor::testing::write_file;

// Bytes that differ from position to position, so a misplaced chunk shows.
inline std::string pattern_bytes(size_t n, uint32_t seed = 7) {
  std::string s(n, '\0');
  uint32_t x = seed;
  // Unsigned overflow wraps, which makes this a generator modulo 2^32. The top byte is used
  // because the low bits of such a generator repeat after short periods. With seed 7 the first x
  // is 1025555898, which gives byte 61. The same seed gives the same bytes, and a shorter string
  // is a prefix of a longer one.
  for (size_t i = 0; i < n; ++i) {
    x = x * 1664525u + 1013904223u;
    s[i] = static_cast<char>(x >> 24);
  }
  return s;
}

// A fake clock that keeps the length of every sleep and can act on each one.
class RecordingClock final : public Clock {
 public:
  Steady now() const override { return fake_.now(); }
  int64_t unix_ms() const override { return fake_.unix_ms(); }
  std::chrono::system_clock::time_point system_now() const override { return fake_.system_now(); }
  // The method is const in Clock, hence the mutable list and mutex. The length is recorded before
  // the fake sleep, and the hook runs after it with the number of sleeps so far, 1 for the first.
  void sleep_for(std::chrono::milliseconds d) const override {
    std::function<void(size_t)> hook;
    size_t n;
    {
      std::lock_guard lock(mu_);
      sleeps_.push_back(d.count());
      n = sleeps_.size();
      // The hook is copied under the lock and called after its release, so it may call sleeps() or
      // on_sleep() itself without a deadlock.
      hook = on_sleep_;
    }
    fake_.sleep_for(d);
    if (hook) hook(n);
  }
  std::vector<int64_t> sleeps() const {
    std::lock_guard lock(mu_);
    return sleeps_;
  }
  void on_sleep(std::function<void(size_t)> hook) {
    std::lock_guard lock(mu_);
    on_sleep_ = std::move(hook);
  }
  // Lets a test move time forward without adding an entry to sleeps().
  FakeClock& fake() { return fake_; }

 private:
  FakeClock fake_;
  mutable std::mutex mu_;
  mutable std::vector<int64_t> sleeps_;
  std::function<void(size_t)> on_sleep_;
};

// What the transport saw, with the headers in a map (names as sent).
struct Seen {
  std::string method;
  std::string url;
  std::map<std::string, std::string> headers;
  std::string body;
  std::string header(const std::string& name) const {
    auto it = headers.find(name);
    return it == headers.end() ? "<none>" : it->second;
  }
};

using Step = std::function<Result<HttpResponse>(const Seen&)>;

// Status and headers are captured by value, so the step can run long after the arguments are gone.
inline Step reply(long status, std::map<std::string, std::string> headers = {}) {
  return [status, headers](const Seen&) -> Result<HttpResponse> {
    HttpResponse r;
    r.status = status;
    r.headers = headers;
    return r;
  };
}
// Stands for a request that got no HTTP response at all, as opposed to reply() with an error
// status.
inline Step no_answer() {
  return [](const Seen&) -> Result<HttpResponse> { return error("http_connection_refused"); };
}

// The server's side of the conversation: each request takes the next step in order.
class Script {
 public:
  void add(Step s) {
    std::lock_guard lock(mu_);
    steps_.push_back(std::move(s));
  }
  void add(std::initializer_list<Step> steps) {
    for (auto& s : steps) add(s);
  }
  // Records the request first and then takes the next step, so seen() also holds requests that
  // found the script empty. Those get http_unscripted and set a flag that stays set, which lets a
  // test notice them even if the command swallows the error.
  Result<HttpResponse> handle(const HttpRequest& r) {
    // The body is copied because the request holds just a pointer and a size, while Seen is kept
    // for checks after the call.
    Seen seen{r.method, r.url, {}, std::string(reinterpret_cast<const char*>(r.body), r.body_size)};
    for (const auto& [k, v] : r.headers) seen.headers[k] = v;
    Step step;
    {
      std::lock_guard lock(mu_);
      seen_.push_back(seen);
      if (steps_.empty()) {
        unexpected_ = true;
        return error("http_unscripted");
      }
      step = std::move(steps_.front());
      steps_.pop_front();
    }
    // The step runs outside the lock, so it may add further steps or look at seen() while it
    // answers.
    return step(seen);
  }
  std::vector<Seen> seen() const {
    std::lock_guard lock(mu_);
    return seen_;
  }
  // Joins the methods with spaces, as in "POST PATCH PATCH", so that a whole exchange can be
  // compared as one string.
  std::string methods() const {
    std::string out;
    for (const auto& s : seen()) out += (out.empty() ? "" : " ") + s.method;
    return out;
  }
  bool unexpected() const { return unexpected_; }
  // Steps not yet taken; a number above zero after a call means that it sent fewer requests than
  // were scripted.
  size_t left() const {
    std::lock_guard lock(mu_);
    return steps_.size();
  }

 private:
  mutable std::mutex mu_;
  std::deque<Step> steps_;
  std::vector<Seen> seen_;
  std::atomic<bool> unexpected_{false};
};

// Holds no state of its own. Several transports can share one Script, so the conversation goes on
// where it stood when a later call makes a new transport.
class ScriptedTransport final : public HttpTransport {
 public:
  explicit ScriptedTransport(std::shared_ptr<Script> script) : script_(std::move(script)) {}
  Result<HttpResponse> send(const HttpRequest& r) override { return script_->handle(r); }

 private:
  std::shared_ptr<Script> script_;
};

inline constexpr const char* kEndpoint = "http://127.0.0.1:9/storage/v1/upload/resumable";
inline constexpr const char* kUploadUrl = "http://127.0.0.1:9/storage/v1/upload/resumable/u1";

// Member order matters: paths is built from dir, rec from paths, and app from paths and clock. The
// bound commands reach back through this, so the fixture must stay where it was constructed. A
// test usually sets up the surroundings, calls recording(), then upload(), and reads the clock,
// script, logs or draft afterwards.
struct UploadFixture {
  TempDir dir;
  std::shared_ptr<RecordingClock> clock = std::make_shared<RecordingClock>();
  AppPaths paths = AppPaths::at(dir.path / "data", dir.path / "docs");
  fs::path rec = paths.recordings_dir();
  shell::HeadlessApp app{{"vantor"}, paths, clock};
  desktop::Dispatcher dispatcher;
  std::shared_ptr<log::MemorySink> logs = std::make_shared<log::MemorySink>();
  std::shared_ptr<Script> script = std::make_shared<Script>();
  // Scripted surroundings; tests change them before calling.
  std::function<Result<std::unique_ptr<HttpTransport>>()> make_transport = [this] {
    return Result<std::unique_ptr<HttpTransport>>(
        std::unique_ptr<HttpTransport>(std::make_unique<ScriptedTransport>(script)));
  };
  std::atomic<bool> wait_flag{false};
  std::function<bool()> call_active = [] { return false; };
  std::atomic<int> call_checks{0};

  static constexpr const char* kFamily = "recording-1767225000000";

  UploadFixture() {
    log::install(logs);
    UploadDeps deps;
    // The lambdas look up the members at call time rather than copying them, so a test can replace
    // make_transport or call_active after construction and the bound command sees the change.
    deps.make_transport = [this] { return make_transport(); };
    deps.call_active = [this](shell::App&) {
      ++call_checks;
      return call_active();
    };
    deps.wait_for_calls = [this] { return wait_flag.load(); };
    dispatcher.bind("upload_recording", upload_recording_command(deps));
    dispatcher.bind("cancel_recording_upload", cmd_cancel_recording_upload);
    desktop::assemble(app, dispatcher);
    app.create_window(shell::window_options("main")).value();
    fs::create_directories(rec);
  }
  ~UploadFixture() {
    // Work still in the pool may use the members declared after app, which are destroyed before
    // it, so the pool must be idle before the destructor body ends.
    app.pool().wait_idle();
    log::uninstall();
  }

  fs::path audio() const { return rec / (std::string(kFamily) + ".flac"); }

  // The recording file and its draft (optionally with a kept upload URL).
  void recording(const std::string& bytes, std::optional<std::string> url = std::nullopt,
                 std::optional<uint64_t> created_at_ms = std::nullopt) {
    // Each call overwrites drafts.json with this single draft. Without a url the draft has no kept
    // upload to resume.
    write_file(audio(), bytes);
    drafts::Draft d;
    d.id = "draft-1";
    d.path = audio().string();
    d.created_at_ms = 1;
    d.tus_upload_url = std::move(url);
    d.tus_created_at_ms = created_at_ms;
    write_file(rec / "drafts.json", drafts::write_drafts({d}));
  }
  // Reads the file again on each call, so it shows what a command has stored on disk. Empty when
  // the file does not parse or holds no draft; callers that dereference it rely on recording()
  // having run.
  std::optional<drafts::Draft> draft() {
    auto r = drafts::read_drafts(read_file(rec / "drafts.json"));
    if (!r.ok() || r->empty()) return std::nullopt;
    return r->front();
  }
  uint64_t now_ms() const { return static_cast<uint64_t>(clock->unix_ms()); }

  Json args(const std::string& path) const {
    return Json{{"path", path},      {"endpoint", kEndpoint},  {"token", "tok-1"},
                {"bucket", "audio"}, {"object", "u/1/a.flac"}, {"contentType", "audio/flac"}};
  }
  Json args() const { return args(audio().string()); }

  // The error code, or "ok:" plus the JSON answer.
  std::string upload(Json a) {
    // Errors come back without a prefix, so one string comparison covers both outcomes, such as
    // "upload_create_failed" or "ok:1000".
    auto answer = app.invoke_wait("main", "upload_recording", std::move(a));
    if (answer.is_error()) return answer.error;
    return "ok:" + answer.json.dump();
  }
  std::string upload() { return upload(args()); }
  std::string cancel(const std::string& path) {
    auto answer = app.invoke_wait("main", "cancel_recording_upload", Json{{"path", path}});
    if (answer.is_error()) return answer.error;
    return "ok:" + answer.json.dump();
  }

  // The percentages in the order of delivery to the main window; other events are skipped. The
  // list grows over several calls until the app's delivered events are cleared.
  std::vector<int> percents() const {
    std::vector<int> out;
    for (const auto& d : app.delivered("main"))
      if (d.event == kUploadProgressEvent) out.push_back(d.payload["percent"].get<int>());
    return out;
  }
  std::vector<std::string> upload_logs() const { return logs->messages("vantor::capture::upload"); }
};

}  // namespace vantor::upload::testing
