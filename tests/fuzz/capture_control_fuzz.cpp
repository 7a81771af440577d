// libFuzzer target: the helper's standard input. Any bytes read as lines give exactly the words
// that the lines parse to, in order, then one Stop; white space around a line never changes it.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "helper/control.hpp"

using vantor::capture::Control;
using vantor::capture::parse_control_line;

namespace {

std::vector<Control> expected_words(std::string_view input) {
  std::vector<Control> out;
  while (!input.empty()) {
    const size_t lf = input.find('\n');
    const std::string_view line = input.substr(0, lf);
    if (auto c = parse_control_line(line)) out.push_back(*c);
    if (lf == std::string_view::npos) break;
    input.remove_prefix(lf + 1);
  }
  out.push_back(Control::Stop);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  const auto word = parse_control_line(input);
  // Spaces, a tab and a no-break space (U+00A0) around the line.
  const std::string padded = " \t\xC2\xA0" + std::string(input) + "\xC2\xA0\r";
  if (parse_control_line(padded) != word) std::abort();

  const int fd = ::memfd_create("stdin", 0);
  if (fd < 0) return 0;
  if (::write(fd, data, size) != static_cast<ssize_t>(size) || ::lseek(fd, 0, SEEK_SET) != 0) {
    ::close(fd);
    return 0;
  }
  auto [tx, rx] = vantor::capture::make_channel<Control>();
  vantor::capture::read_commands(fd, std::move(tx));
  ::close(fd);
  std::vector<Control> got;
  Control c;
  while (rx.try_take(c)) got.push_back(c);
  if (got != expected_words(input)) std::abort();
  return 0;
}
