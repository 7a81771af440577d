// Shared pieces of the dictation tests: temp folders, recorded events, the loopback HTTP server
// and waiting on the dictation record.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "dictation/state.hpp"
#include "nlohmann/json.hpp"

namespace dictation_test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Held by shared_ptr: emitters handed to detached threads keep it alive.
class Events : public std::enable_shared_from_this<Events> {
 public:
  vantor::dictation::EventEmitter emitter();
  std::vector<nlohmann::ordered_json> payloads(const std::string& name) const;
  size_t count(const std::string& name) const;

 private:
  mutable std::mutex mu_;
  std::vector<std::pair<std::string, nlohmann::ordered_json>> events_;
};

// tests/support/range_http_server.py on a free loopback port, serving `folder`.
class RangeServer {
 public:
  explicit RangeServer(std::filesystem::path folder);
  ~RangeServer();
  std::string base_url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  // "<path> <range or ->" per request, in order.
  std::vector<std::string> requests() const;
  void behave(const nlohmann::ordered_json& behaviour) const;

 private:
  std::filesystem::path folder_;
  int pid_ = -1;
  int port_ = 0;
};

// Polls (real time) until pred() holds under the dictation lock or the limit passes.
bool wait_state(vantor::dictation::DictationState& s,
                const std::function<bool(vantor::dictation::DictationState&)>& pred,
                std::chrono::milliseconds limit = std::chrono::seconds(20));
bool wait_until(const std::function<bool()>& pred,
                std::chrono::milliseconds limit = std::chrono::seconds(20));

std::string read_file(const std::filesystem::path& p);
void write_file(const std::filesystem::path& p, const std::string& data);

}  // namespace dictation_test
