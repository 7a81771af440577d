// libFuzzer target: the helper's standard output, line by line, through the capture listener of
// a headless program. Every line but the level lines reaches the pages once, as it was read; each
// microphone level that parses goes out once, as a number or, when not finite, as null; each
// level that parses reaches the level hook of its channel once.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.hpp"
#include "platform/child_process.hpp"
#include "recording/capture_link.hpp"
#include "recording/listener.hpp"
#include "tests/support/program.hpp"

using namespace vantor;

namespace {

struct Harness {
  testing::HeadlessProgram program{{.wiring = testing::Wiring::States}};
  size_t levels[2] = {0, 0};

  Harness() {
    // Only the listener's own work: the rest of the program answers nothing and keeps nothing.
    auto& hooks = recording::capture_link(*program.app).hooks;
    hooks = recording::RecordingHooks{};
    hooks.note_capture_level = [this](shell::App&, uint8_t channel, float) {
      ++levels[channel & 1];
    };
  }
};

Harness* harness = nullptr;

bool starts_with(std::string_view s, std::string_view p) {
  return s.substr(0, p.size()) == p;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  harness = new Harness();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& app = *harness->program.app;
  app.clear_delivered();
  harness->levels[0] = harness->levels[1] = 0;

  auto events = std::make_shared<platform::ChildEvents>();
  std::vector<std::string> lines, mic, system;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  while (!input.empty()) {
    const size_t lf = input.find('\n');
    const std::string raw(input.substr(0, lf));
    events->push({platform::ChildEvent::Kind::Stdout, raw, std::nullopt});
    const std::string line(text::trim(text::utf8_lossy(raw)));
    if (starts_with(line, "LEVEL ")) {
      mic.push_back(line);
    } else if (starts_with(line, "SYSLEVEL ")) {
      system.push_back(line);
    } else if (!line.empty()) {
      lines.push_back(line);
    }
    if (lf == std::string_view::npos) break;
    input.remove_prefix(lf + 1);
  }
  events->close();
  recording::run_capture_listener(app, events, std::nullopt, false);
  app.pump();

  std::vector<std::string> published;
  std::vector<shell::Json> sent_levels;
  for (const auto& d : app.delivered("main")) {
    if (d.event == "vantor-capture-event") published.push_back(d.payload.get<std::string>());
    if (d.event == "vantor-capture-level") sent_levels.push_back(d.payload);
  }
  if (published != lines) std::abort();

  std::vector<std::optional<float>> parsed;
  for (const auto& l : mic) parsed.push_back(recording::parse_level(l, "LEVEL "));
  size_t mic_parsed = 0, system_parsed = 0;
  for (const auto& l : system) system_parsed += recording::parse_level(l, "SYSLEVEL ") ? 1 : 0;
  size_t next = 0;
  for (const auto& v : parsed) {
    if (!v) continue;
    ++mic_parsed;
    if (next >= sent_levels.size()) std::abort();
    const auto& payload = sent_levels[next++];
    if (std::isfinite(*v) ? !payload.is_number() || payload.get<float>() != *v : !payload.is_null())
      std::abort();
  }
  if (next != sent_levels.size()) std::abort();
  if (harness->levels[0] != mic_parsed || harness->levels[1] != system_parsed) std::abort();
  return 0;
}
