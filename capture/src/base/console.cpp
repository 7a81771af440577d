#include "base/console.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace vantor::capture {
namespace {

void write_all(int fd, const std::string& s) {
  size_t done = 0;
  while (done < s.size()) {
    ssize_t n = ::write(fd, s.data() + done, s.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

}  // namespace

void Console::emit_line(std::string_view text) {
  std::string line(text);
  line.push_back('\n');
  std::lock_guard lock(out_mu_);
  write_all(out_fd_, line);
}

void Console::log_diag(std::string_view text) {
  std::string line = "[vantor-capture] ";
  line.append(text);
  line.push_back('\n');
  std::lock_guard lock(err_mu_);
  write_all(err_fd_, line);
}

void Console::exit_with_error(std::string_view code, std::string_view message) {
  std::string line = "ERROR ";
  line.append(code);
  line.push_back(' ');
  line.append(message);
  emit_line(line);
  exit_process(2);
}

void Console::exit_process(int code) {
  // Lines go out with one write each, so none is left in a buffer; a line shorter than the
  // pipe buffer reaches the reader whole even if another thread is writing as we end.
  std::_Exit(code);
}

}  // namespace vantor::capture
