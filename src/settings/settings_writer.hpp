// Writes small settings files off the calling thread. Each request gets a number from one
// counter; the newest request for a path wins and writes happen one at a time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace vantor::settings {

struct WriteRequest {
  std::filesystem::path path;
  std::string contents;
  uint64_t seq = 0;
};

// A registered shared state: the request counter and the per-path registry.
class SettingsWriter {
 public:
  // Starts one request's body on a thread of its own. The program's starts a detached thread;
  // tests hold the bodies and run them in an order of their choosing.
  using Spawn = std::function<void(std::function<void()>)>;
  explicit SettingsWriter(Spawn spawn = detached_thread);
  static void detached_thread(std::function<void()> body);

  // Numbers the request and writes it on a new detached thread; returns at once.
  void spawn_detached(std::filesystem::path path, std::string contents);
  // The body of one request's thread: false when a newer request already wrote the path or the
  // write failed.
  bool write_settings_file(const WriteRequest& request);
  uint64_t next_seq();

 private:
  // Shared with the writer threads, which may outlive the writer itself.
  struct Registry {
    std::mutex counter_mu;
    uint64_t counter = 0;
    std::mutex mu;
    std::map<std::filesystem::path, uint64_t> written;
    bool write(const WriteRequest& request);
  };
  std::shared_ptr<Registry> r_ = std::make_shared<Registry>();
  Spawn spawn_;
};

}  // namespace vantor::settings
