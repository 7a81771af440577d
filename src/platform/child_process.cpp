/*
 * Starts child programs and turns their output into a queue of events. spawn queues a job and
 * blocks on its promise; the spawner thread takes the job in loop, runs fork_child and answers
 * with the child and its events, or an error. Two reader threads per child then push its lines.
 * Once both pipes have ended, one of them reaps the child, pushes Terminated and closes the queue.
 */
#include "platform/child_process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <linux/close_range.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <future>

namespace vantor::platform {

std::optional<ChildEvent> ChildEvents::next() {
  std::unique_lock lock(mu_);
  cv_.wait(lock, [&] { return !queue_.empty() || closed_; });
  // Closing does not discard events: what is still queued is handed out first, and only then does
  // the stream end.
  if (queue_.empty()) return std::nullopt;
  auto e = std::move(queue_.front());
  queue_.pop_front();
  return e;
}

void ChildEvents::push(ChildEvent e) {
  std::lock_guard lock(mu_);
  queue_.push_back(std::move(e));
  cv_.notify_all();
}

void ChildEvents::close() {
  std::lock_guard lock(mu_);
  closed_ = true;
  cv_.notify_all();
}

ChildProcess::ChildProcess(pid_t pid, int stdin_fd) : pid_(pid), stdin_fd_(stdin_fd) {}

ChildProcess::~ChildProcess() { close_stdin(); }

Status ChildProcess::write_stdin(const std::string& bytes) {
  // Held for the whole write, so bytes of two callers do not mix and close_stdin cannot close the
  // descriptor halfway through.
  std::lock_guard lock(mu_);
  if (stdin_fd_ < 0) return error("Broken pipe (os error 32)");
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(stdin_fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return error(std::string(std::strerror(errno)) + " (os error " + std::to_string(errno) + ")");
    }
    done += static_cast<size_t>(n);
  }
  return {};
}

void ChildProcess::close_stdin() {
  std::lock_guard lock(mu_);
  if (stdin_fd_ >= 0) ::close(stdin_fd_);
  // The -1 turns later calls, the destructor's included, into no-ops, so a reused descriptor
  // number is not closed by mistake.
  stdin_fd_ = -1;
}

void ChildProcess::kill(int sig) { ::kill(pid_, sig); }

struct Spawner::Job {
  std::filesystem::path program;
  std::vector<std::string> args;
  std::promise<Result<Spawned>> result;
};

namespace {

// Reads lines from fd until end of file; each line without its line feed.
void pump_lines(int fd, ChildEvent::Kind kind, const std::shared_ptr<ChildEvents>& events) {
  std::string buf;
  char chunk[4096];
  for (;;) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      events->push({ChildEvent::Kind::Error, std::strerror(errno), std::nullopt});
      break;
    }
    if (n == 0) break;
    buf.append(chunk, static_cast<size_t>(n));
    size_t pos;
    // One read can bring several lines or part of one: "ab\ncd" pushes "ab" and keeps "cd" until
    // its line feed or the end of file arrives.
    while ((pos = buf.find('\n')) != std::string::npos) {
      events->push({kind, buf.substr(0, pos), std::nullopt});
      buf.erase(0, pos + 1);
    }
  }
  if (!buf.empty()) events->push({kind, buf, std::nullopt});
  ::close(fd);
}

Result<Spawned> fork_child(const std::filesystem::path& program,
                           const std::vector<std::string>& args) {
  int in[2], out[2], err[2], status_pipe[2];
  if (::pipe2(in, O_CLOEXEC) || ::pipe2(out, O_CLOEXEC) || ::pipe2(err, O_CLOEXEC) ||
      ::pipe2(status_pipe, O_CLOEXEC))
    return error(std::string("pipe: ") + std::strerror(errno));
  // The argument array is built before the fork because allocating memory in the child is not
  // async-signal-safe. argv points into argv_s, which must not change afterwards.
  std::vector<std::string> argv_s{program.string()};
  argv_s.insert(argv_s.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argv_s) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t parent = ::getpid();
  pid_t pid = ::fork();
  if (pid < 0) return error(std::string("fork: ") + std::strerror(errno));
  if (pid == 0) {
    // Only async-signal-safe calls from here on.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before prctl took effect, no death signal would come; a changed parent
    // pid reveals that case.
    if (::getppid() != parent) ::_exit(127);
    ::setpgid(0, 0);
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    // Descriptors opened elsewhere without close-on-exec must not leak into the child.
    ::syscall(SYS_close_range, 3u, ~0u, CLOSE_RANGE_CLOEXEC);
    // The signal mask and an ignored SIGPIPE both survive exec. Without this reset the child would
    // inherit what block_exit_signals set up and keep SIGTERM blocked.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::signal(SIGPIPE, SIG_DFL);
    ::execv(argv[0], argv.data());
    int e = errno;
    (void)!::write(status_pipe[1], &e, sizeof e);
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  ::close(status_pipe[1]);
  // A successful exec closes the child's end of status_pipe, so the read returns 0. A failed one
  // sends its errno: a missing program sends 2 and becomes "No such file or directory (os error
  // 2)".
  int exec_errno = 0;
  ssize_t got;
  do {
    got = ::read(status_pipe[0], &exec_errno, sizeof exec_errno);
  } while (got < 0 && errno == EINTR);
  ::close(status_pipe[0]);
  if (got == static_cast<ssize_t>(sizeof exec_errno)) {
    ::waitpid(pid, nullptr, 0);
    ::close(in[1]);
    ::close(out[0]);
    ::close(err[0]);
    return error(std::string(std::strerror(exec_errno)) + " (os error " +
                 std::to_string(exec_errno) + ")");
  }
  auto events = std::make_shared<ChildEvents>();
  // From here the ChildProcess owns the stdin descriptor, while each pump_lines call closes the
  // output descriptor it reads.
  auto child = std::make_shared<ChildProcess>(pid, in[1]);
  int out_fd = out[0], err_fd = err[0];
  std::thread([events, out_fd, err_fd, pid] {
    // stderr is drained on its own thread so the child never blocks on a full pipe.
    std::thread err_reader(pump_lines, err_fd, ChildEvent::Kind::Stderr, events);
    pump_lines(out_fd, ChildEvent::Kind::Stdout, events);
    // Joining first puts the last stderr lines in the queue ahead of Terminated.
    err_reader.join();
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    std::optional<int> code;
    if (WIFEXITED(status)) code = WEXITSTATUS(status);
    events->push({ChildEvent::Kind::Terminated, {}, code});
    events->close();
  }).detach();
  return Spawned{child, events};
}

}  // namespace

// thread_ is the last member declared, so the mutex, queue and flag exist before loop uses them.
Spawner::Spawner() : thread_([this] { loop(); }) {}

Spawner::~Spawner() {
  {
    std::lock_guard lock(mu_);
    stopping_ = true;
    cv_.notify_all();
  }
  thread_.join();
}

void Spawner::loop() {
  std::unique_lock lock(mu_);
  for (;;) {
    cv_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
    // Jobs queued before the stop are still run, so no spawn call is left waiting on its promise.
    if (jobs_.empty() && stopping_) return;
    auto job = jobs_.front();
    jobs_.pop_front();
    // Unlocked during the fork so that other callers can queue jobs meanwhile.
    lock.unlock();
    job->result.set_value(fork_child(job->program, job->args));
    lock.lock();
  }
}

Result<Spawned> Spawner::spawn(const std::filesystem::path& program,
                               const std::vector<std::string>& args) {
  auto job = std::make_shared<Job>();
  job->program = program;
  job->args = args;
  auto f = job->result.get_future();
  {
    std::lock_guard lock(mu_);
    jobs_.push_back(job);
    cv_.notify_all();
  }
  return f.get();
}

}  // namespace vantor::platform
