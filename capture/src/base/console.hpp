// The helper's two output streams: protocol lines on standard output, diagnostics on standard
// error. Each line goes out whole under its stream's lock; write errors are ignored.
#pragma once

#include <mutex>
#include <string_view>

namespace vantor::capture {

class Console {
 public:
  Console(int out_fd, int err_fd) : out_fd_(out_fd), err_fd_(err_fd) {}

  void emit_line(std::string_view text);
  void log_diag(std::string_view text);
  // "ERROR <code> <message>" on standard output, then exit code 2.
  [[noreturn]] void exit_with_error(std::string_view code, std::string_view message);
  // Ends the process at once; lines were written unbuffered, so nothing is lost.
  [[noreturn]] void exit_process(int code);

 private:
  int out_fd_;
  int err_fd_;
  std::mutex out_mu_;
  std::mutex err_mu_;
};

}  // namespace vantor::capture
