// Runs a program with piped standard streams and collects what it writes, line by line.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vantor::capture::testing {

// One reader thread per open stream drains the pipe into out_ or err_ under mu_ and signals cv_,
// so the child does not stall on a full pipe and waiting methods can sleep until text arrives.
// wait_line and wait_stderr return early once their stream ends. out() and err() block until that
// end, so they belong after the child has been told to finish.
class ChildProcess {
 public:
  // Real-time bound for a wait, only there so a broken helper cannot hang the suite.
  static constexpr std::chrono::seconds kSafetyLimit{60};

  // execv does no PATH search, so program must be a path, and a relative one is resolved after the
  // change to cwd. env is added to the inherited environment.
  ChildProcess(const std::string& program, const std::vector<std::string>& args,
               const std::map<std::string, std::string>& env = {}, const std::string& cwd = "",
               bool stdout_closed = false) {
    int in[2], out[2], err[2];
    // Without O_CLOEXEC the child would keep the write end of its own stdin and never see end of
    // input. The copies made by dup2 do not carry the flag.
    if (::pipe2(in, O_CLOEXEC) || ::pipe2(out, O_CLOEXEC) || ::pipe2(err, O_CLOEXEC)) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      ::dup2(err[1], 2);
      if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(127);
      for (const auto& [k, v] : env) ::setenv(k.c_str(), v.c_str(), 1);
      std::vector<char*> argv;
      argv.push_back(const_cast<char*>(program.c_str()));
      for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(program.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    stdin_fd_ = in[1];
    if (stdout_closed) {
      ::close(out[0]);  // the helper's writes then meet a broken pipe
      // No reader runs in this case, so the flag is set here to keep wait_line from sitting out
      // the time limit.
      out_done_ = true;
    } else {
      out_reader_ = std::thread([this, fd = out[0]] { pump(fd, out_); });
    }
    err_reader_ = std::thread([this, fd = err[0]] { pump(fd, err_); });
  }

  ~ChildProcess() {
    // Killing comes before joining: the readers stop only at end of stream, which a live child
    // holding the pipes would delay.
    if (!exited_) {
      ::kill(pid_, SIGKILL);
      wait_exit();
    }
    close_stdin();
    if (out_reader_.joinable()) out_reader_.join();
    if (err_reader_.joinable()) err_reader_.join();
  }

  void send(const std::string& text) {
    if (stdin_fd_ >= 0) (void)!::write(stdin_fd_, text.data(), text.size());
  }
  void close_stdin() {
    if (stdin_fd_ >= 0) ::close(stdin_fd_);
    stdin_fd_ = -1;
  }
  void signal(int sig) { ::kill(pid_, sig); }

  // Waits until standard output holds a line, from line number `from` on, for which `match`
  // is true.
  bool wait_line(const std::function<bool(const std::string&)>& match, size_t from = 0) {
    std::unique_lock lock(mu_);
    // Rescans the lines on every wake. Passing an earlier line_count() as `from` restricts the
    // match to lines completed after that call.
    auto found = [&] {
      auto lines = lines_locked();
      for (size_t i = from; i < lines.size(); ++i) {
        if (match(lines[i])) return true;
      }
      return false;
    };
    cv_.wait_for(lock, kSafetyLimit, [&] { return found() || out_done_; });
    return found();
  }
  size_t line_count() {
    std::lock_guard lock(mu_);
    return lines_locked().size();
  }
  bool wait_line_equal(const std::string& line) {
    return wait_line([&](const std::string& l) { return l == line; });
  }
  bool wait_stderr(const std::string& part) {
    std::unique_lock lock(mu_);
    return cv_.wait_for(lock, kSafetyLimit, [&] {
      return err_.find(part) != std::string::npos || err_done_;
    }) && err_.find(part) != std::string::npos;
  }

  // A child can be reaped only once, so the code is kept for later calls. Death by signal maps to
  // 128 plus its number, 137 for SIGKILL.
  int wait_exit() {
    if (exited_) return code_;
    int status = 0;
    ::waitpid(pid_, &status, 0);
    exited_ = true;
    code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return code_;
  }

  std::string out() {
    if (out_reader_.joinable()) out_reader_.join();
    std::lock_guard lock(mu_);
    return out_;
  }
  std::string err() {
    if (err_reader_.joinable()) err_reader_.join();
    std::lock_guard lock(mu_);
    return err_;
  }
  // Standard output lines without the level meters.
  std::vector<std::string> status_lines() {
    std::vector<std::string> keep;
    std::string all = out();
    size_t from = 0;
    for (size_t lf; (lf = all.find('\n', from)) != std::string::npos; from = lf + 1) {
      std::string l = all.substr(from, lf - from);
      if (l.rfind("LEVEL ", 0) != 0 && l.rfind("SYSLEVEL ", 0) != 0) keep.push_back(l);
    }
    return keep;
  }

 private:
  // The caller must hold mu_. Text after the last newline is held back until its line is complete.
  std::vector<std::string> lines_locked() const {
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t lf; (lf = out_.find('\n', from)) != std::string::npos; from = lf + 1) {
      lines.push_back(out_.substr(from, lf - from));
    }
    return lines;
  }

  void pump(int fd, std::string& into) {
    char buf[4096];
    for (;;) {
      ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      // The lock is taken only after read returns, so a quiet child does not block the methods
      // that need mu_.
      std::lock_guard lock(mu_);
      into.append(buf, static_cast<size_t>(n));
      cv_.notify_all();
    }
    ::close(fd);
    // The flag goes up only after the last append, so a waiter that sees it also sees all the
    // text.
    std::lock_guard lock(mu_);
    (&into == &out_ ? out_done_ : err_done_) = true;
    cv_.notify_all();
  }

  pid_t pid_ = -1;
  int stdin_fd_ = -1;
  std::mutex mu_;
  std::condition_variable cv_;
  std::string out_, err_;
  bool out_done_ = false, err_done_ = false;
  std::thread out_reader_, err_reader_;
  bool exited_ = false;
  int code_ = -1;
};

}  // namespace vantor::capture::testing
