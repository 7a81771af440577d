// libFuzzer target: one line of the helper's standard output as the desktop program reads it
// (lossy UTF-8, which is valid UTF-8 and stays as it is when decoded again, then trimmed). A level
// that parses prints back to the same number; the tray status takes a line twice as it takes it
// once; the capture log gets at most one record per line, and that record formats to a single line;
// a family names itself and the files beside it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/log.hpp"
#include "core/text.hpp"
#include "recording/capture_status.hpp"
#include "recording/family.hpp"
#include "recording/listener.hpp"
#include "tray/status.hpp"

namespace {

namespace log = vantor::log;

struct Records final : log::Sink {
  std::vector<std::string> messages;
  void write(log::Level, std::string_view, std::string_view message) override {
    messages.emplace_back(message);
  }
};

bool starts_with(std::string_view s, std::string_view p) {
  return s.substr(0, p.size()) == p;
}

void check_level(const std::string& line, std::string_view prefix) {
  if (!starts_with(line, prefix)) return;
  const auto v = vantor::recording::parse_level(line, prefix);
  if (!v || !std::isfinite(*v)) return;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(*v));
  const auto again = vantor::recording::parse_level(std::string(prefix) + buf, prefix);
  if (!again || std::memcmp(&*again, &*v, sizeof(float)) != 0) std::abort();
}

bool same(const vantor::tray::TrayStatus& a, const vantor::tray::TrayStatus& b) {
  return a.client == b.client && a.error == b.error && a.phase == b.phase &&
         a.mic_silent == b.mic_silent && a.screen_interrupted == b.screen_interrupted;
}

void check_tray(const std::string& line, bool low_memory) {
  for (auto phase : {vantor::tray::Phase::Idle, vantor::tray::Phase::Recording}) {
    vantor::tray::TrayStatus st;
    st.phase = phase;
    st.client = vantor::shell::Json{{"id", "c"}};
    vantor::tray::apply_capture_line(st, line, low_memory);
    const auto once = st;
    vantor::tray::apply_capture_line(st, line, low_memory);
    if (!same(st, once)) std::abort();
  }
}

void check_family(const std::string& path) {
  const auto family = vantor::recording::recording_family(path);
  if (!family) return;
  if (vantor::recording::recording_family(*family) != family) std::abort();
  // A file the recording writes beside its output belongs to the family.
  const std::string track = *family + "-mic.wav";
  if (vantor::recording::recording_family("dir/" + track) != family ||
      !vantor::recording::name_in_family(track, *family))
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  log::install(std::make_shared<Records>());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string decoded =
      vantor::text::utf8_lossy(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!vantor::text::is_valid_utf8(decoded) || vantor::text::utf8_lossy(decoded) != decoded)
    std::abort();
  const std::string line(vantor::text::trim(decoded));
  if (line.empty()) return 0;

  check_level(line, "LEVEL ");
  check_level(line, "SYSLEVEL ");
  check_tray(line, false);
  check_tray(line, true);
  check_family(line);

  auto records = std::make_shared<Records>();
  log::install(records);
  vantor::recording::handle_capture_status_line(line, std::nullopt);
  vantor::recording::handle_capture_status_line(line, std::string("recording-7"));
  if (records->messages.size() != 0 && records->messages.size() != 2) std::abort();
  for (const auto& m : records->messages) {
    if (!starts_with(m, "capture_event status=")) std::abort();
    const auto text = log::format_line({}, log::kCapture, log::Level::Info, m);
    if (text.find('\n') != text.size() - 1) std::abort();
  }
  return 0;
}
