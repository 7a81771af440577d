// The loopback tus server of tests/support/tus_server.mjs with its fault proxy, started for one
// test and stopped with it.
#pragma once

#include <curl/curl.h>
#include <signal.h>

#include <filesystem>
#include <string>

#include "platform/child_process.hpp"
#include "shell/types.hpp"

namespace vantor::upload::testing {

namespace fs = std::filesystem;
using shell::Json;

// The constructor returns once the server has reported its port or failed to start. It does not
// throw for a failed start, so a test must check running() before it uses the addresses.
class TusServer {
 public:
  TusServer(const fs::path& store, const std::string& location_mode = "relative") {
    fs::create_directories(store);
    const fs::path script = fs::path(VANTOR_SOURCE_DIR) / "tests/support/tus_server.mjs";
    const fs::path modules = fs::path(VANTOR_SOURCE_DIR) / "web/node_modules";
    auto spawned = spawner_.spawn(
        "/usr/bin/node", {script.string(), modules.string(), store.string(), location_mode});
    if (!spawned) {
      error_ = spawned.code();
      return;
    }
    proc_ = spawned.value();
    // Reads until a stdout line is a JSON object with a port. Other stdout lines are skipped,
    // since parsing without exceptions yields a non-object for them. Stderr is collected for
    // error(), so that text can be non-empty even when the server runs; the port decides.
    while (auto ev = proc_.events->next()) {
      if (ev->kind == platform::ChildEvent::Kind::Stdout) {
        auto j = Json::parse(ev->line, nullptr, false);
        if (j.is_object() && j.contains("port")) {
          port_ = j["port"].get<int>();
          return;
        }
      } else if (ev->kind == platform::ChildEvent::Kind::Stderr) {
        error_ += ev->line + "\n";
      } else {
        break;
      }
    }
    if (error_.empty()) error_ = "the tus server did not start";
  }
  ~TusServer() {
    if (!proc_.child) return;
    proc_.child->kill(SIGTERM);
    // Waits for the end of the process, so that it no longer uses the store when the caller
    // removes that directory. A failed spawn has no child and returns above.
    while (auto ev = proc_.events->next())
      if (ev->kind == platform::ChildEvent::Kind::Terminated) break;
  }

  bool running() const { return port_ > 0; }
  const std::string& error() const { return error_; }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string endpoint() const { return base() + "/storage/v1/upload/resumable"; }

  // Blocks until the control route has answered. An empty post_body sends a GET, anything else a
  // POST. A transfer error gives a null Json and an unparsable body a discarded one, so neither
  // throws here.
  Json control(const std::string& route, const std::string& post_body = "") {
    std::string body;
    CURL* h = curl_easy_init();
    const std::string url = base() + "/__ctl" + route;
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(
        h, CURLOPT_WRITEFUNCTION, +[](char* p, size_t s, size_t n, void* u) {
          static_cast<std::string*>(u)->append(p, s * n);
          return s * n;
        });
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
    // Keeps a proxy set in the environment from taking the loopback requests.
    curl_easy_setopt(h, CURLOPT_NOPROXY, "*");
    // libcurl does not copy POSTFIELDS; post_body stays valid because the transfer ends before
    // this method returns.
    if (!post_body.empty()) curl_easy_setopt(h, CURLOPT_POSTFIELDS, post_body.c_str());
    CURLcode rc = curl_easy_perform(h);
    curl_easy_cleanup(h);
    if (rc != CURLE_OK) return Json();
    return Json::parse(body, nullptr, false);
  }
  void faults(const Json& rules) { control("/faults", rules.dump()); }
  Json uploads() { return control("/uploads"); }
  Json log() { return control("/log"); }

 private:
  platform::Spawner spawner_;
  platform::Spawned proc_;
  int port_ = 0;
  std::string error_;
};

}  // namespace vantor::upload::testing
