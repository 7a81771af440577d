// Child processes tied to the program: piped standard streams, close-on-exec for everything
// else, killed by the kernel when the program dies (PR_SET_PDEATHSIG). That signal follows the
// thread that forked, so every child is forked from one long-lived spawner thread.
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/result.hpp"

namespace vantor::platform {

struct ChildEvent {
  enum class Kind { Stdout, Stderr, Error, Terminated } kind = Kind::Stdout;
  std::string line;         // Stdout / Stderr: one line without its line feed; Error: the text
  std::optional<int> code;  // Terminated: the exit code; none when a signal ended the child
};

// The child's events in order; Terminated comes after the last output line.
class ChildEvents {
 public:
  // Blocks for the next event; nothing once the stream has ended.
  std::optional<ChildEvent> next();
  void push(ChildEvent e);
  void close();

 private:
  std::mutex mu_;
  std::condition_variable cv_;
  std::deque<ChildEvent> queue_;
  bool closed_ = false;
};

class ChildProcess {
 public:
  ChildProcess(pid_t pid, int stdin_fd);
  ~ChildProcess();
  pid_t pid() const { return pid_; }
  // Writes all bytes to the child's standard input; the error text on failure.
  Status write_stdin(const std::string& bytes);
  void close_stdin();
  void kill(int sig);

 private:
  pid_t pid_;
  std::mutex mu_;
  int stdin_fd_;
};

struct Spawned {
  std::shared_ptr<ChildProcess> child;
  std::shared_ptr<ChildEvents> events;
};

class Spawner {
 public:
  Spawner();
  ~Spawner();
  Spawner(const Spawner&) = delete;
  Spawner& operator=(const Spawner&) = delete;

  // Starts `program` with `args` (without argv[0]); the error text when it cannot be started.
  Result<Spawned> spawn(const std::filesystem::path& program, const std::vector<std::string>& args);

 private:
  struct Job;
  void loop();
  std::mutex mu_;
  std::condition_variable cv_;
  std::deque<std::shared_ptr<Job>> jobs_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace vantor::platform
