/*
 * Implements the helpers the dictation tests share: a folder that removes itself, a recorder of
 * emitted events, a child process serving a folder over HTTP, and polling waits. The recorder's
 * list is guarded by a mutex, as emitters may run on other threads than the test. The server
 * reports its port through a pipe at startup; after that the tests deal with it through files in
 * its folder.
 */
#include "support.hpp"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace dictation_test {

TempDir::TempDir() {
  // mkdtemp overwrites the X characters in place, so the template has to be a writable string, and
  // it holds the real path afterwards.
  std::string tmpl = (std::filesystem::temp_directory_path() / "dictation-test-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

vantor::dictation::EventEmitter Events::emitter() {
  // shared_from_this needs the object to be owned by a shared_ptr already and throws otherwise.
  return [self = shared_from_this()](std::string name, nlohmann::ordered_json payload) {
    std::lock_guard lock(self->mu_);
    self->events_.emplace_back(std::move(name), std::move(payload));
  };
}

std::vector<nlohmann::ordered_json> Events::payloads(const std::string& name) const {
  std::lock_guard lock(mu_);
  std::vector<nlohmann::ordered_json> out;
  for (const auto& [n, p] : events_) {
    if (n == name) out.push_back(p);
  }
  return out;
}

// Takes the lock through payloads(), so it must not be called with `mu_` held.
size_t Events::count(const std::string& name) const {
  return payloads(name).size();
}

RangeServer::RangeServer(std::filesystem::path folder) : folder_(std::move(folder)) {
  int fds[2];
  if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard output becomes the pipe, which is how its port gets back to this process.
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  const std::string script = std::string(VANTOR_SOURCE_DIR) + "/tests/support/range_http_server.py";
  std::vector<std::string> args = {"/usr/bin/python3", script, folder_.string()};
  // These pointers lead into the strings of `args`, which must not change until the spawn.
  // posix_spawn needs the closing null.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  // The parent's write end is closed next. While it stayed open, the read loop below would never
  // see end of file if the child exited without printing a line.
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (rc != 0) {
    ::close(fds[0]);
    throw std::runtime_error("could not start the HTTP server");
  }
  pid_ = pid;
  std::string line;
  char c;
  while (::read(fds[0], &c, 1) == 1 && c != '\n') line.push_back(c);
  ::close(fds[0]);
  // atoi gives 0 for an empty or non-numeric line, so a child that died early ends up in the throw
  // below.
  port_ = std::atoi(line.c_str());
  if (port_ <= 0) throw std::runtime_error("the HTTP server did not report its port");
}

RangeServer::~RangeServer() {
  // The guard matters because kill() with -1 would signal every process this user may signal. The
  // waitpid below reaps the child.
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
}

// A log that does not exist yet reads as an empty list.
std::vector<std::string> RangeServer::requests() const {
  std::ifstream in(folder_ / "requests.log");
  std::vector<std::string> out;
  std::string line;
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

void RangeServer::behave(const nlohmann::ordered_json& behaviour) const {
  write_file(folder_ / "behaviour.json", behaviour.dump());
}

bool wait_state(vantor::dictation::DictationState& s,
                const std::function<bool(vantor::dictation::DictationState&)>& pred,
                std::chrono::milliseconds limit) {
  return wait_until(
      [&] {
        // Locked afresh for each poll and released in between, so the thread being waited for can
        // make progress.
        std::lock_guard lock(s.mu);
        return pred(s);
      },
      limit);
}

bool wait_until(const std::function<bool()>& pred, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // A last look catches a change made during the final sleep, and gives a zero limit one check.
  return pred();
}

std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void write_file(const std::filesystem::path& p, const std::string& data) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << data;
}

}  // namespace dictation_test
