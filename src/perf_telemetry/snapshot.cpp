#include "perf_telemetry/snapshot.hpp"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <memory>

namespace vantor::perf_telemetry {

namespace {

uint32_t cap_u32(uint64_t v) {
  return static_cast<uint32_t>(std::min<uint64_t>(v, std::numeric_limits<uint32_t>::max()));
}

uint32_t kib_to_mb(uint64_t kib) {
  return cap_u32(kib / 1024);
}

constexpr std::chrono::milliseconds kWaitStep{10};

// Waits until every holder of the token has let go, or the deadline passes.
void wait_released(
    const Clock& clock, const std::weak_ptr<void>& token,
    const std::function<bool()>& answered = [] { return false; }) {
  const auto deadline = clock.now() + kProbeDeadline;
  while (!answered() && !token.expired() && clock.now() < deadline) clock.sleep_for(kWaitStep);
}

}  // namespace

nlohmann::ordered_json snapshot_json(const PerfSnapshot& s) {
  nlohmann::ordered_json j;
  j["ram_gb_bucket"] = s.ram_gb_bucket;
  j["app_mb"] = s.app_mb;
  j["capture_mb"] = s.capture_mb ? nlohmann::ordered_json(*s.capture_mb) : nullptr;
  j["pressure"] = s.pressure;
  j["swap_mb"] = s.swap_mb;
  auto optional_key = [&](const char* key, const std::optional<uint32_t>& v) {
    if (v) j[key] = *v;
  };
  optional_key("webkit_mb", s.webkit_mb);
  optional_key("webkit_main_mb", s.webkit_main_mb);
  optional_key("webkit_widget_mb", s.webkit_widget_mb);
  optional_key("webkit_tray_mb", s.webkit_tray_mb);
  optional_key("webkit_other_mb", s.webkit_other_mb);
  j["webviews"] = s.webviews;
  j["call_live"] = s.call_live;
  return j;
}

std::vector<std::string> collect_webview_windows(shell::App& app) {
  std::vector<std::string> out;
  for (const auto& label : app.window_labels())
    if (auto w = app.get_window(label); w && w->label() == label) out.push_back(label);
  return out;
}

void fill_memory(PerfSnapshot& s, const ProcMemory& m) {
  if (m.total_kib) {
    // Nearest whole GiB, so 15.6 GiB of usable memory reads as the 16 GB class.
    s.ram_gb_bucket = cap_u32((*m.total_kib + 512 * 1024) / (1024 * 1024));
  }
  if (m.self_rss_kib) s.app_mb = kib_to_mb(*m.self_rss_kib);
  if (m.capture_rss_kib) s.capture_mb = kib_to_mb(*m.capture_rss_kib);
  if (m.swap_used_kib) s.swap_mb = kib_to_mb(*m.swap_used_kib);
  // The web view keys stay out: the snapshot has its seven keys on this platform.
}

PerfSnapshot take_perf_snapshot(shell::App& app, const SnapshotSources& sources) {
  const auto clock = app.clock();

  // Probe pass: one main-thread task per web view, each holding a share of the token. Nothing
  // is measured inside a web view here; the pass only shows the UI thread answers.
  {
    auto token = std::make_shared<char>(0);
    std::weak_ptr<void> watch = token;
    (void)app.run_on_main([&app, token] {
      for (const auto& label : collect_webview_windows(app))
        (void)app.run_on_main([token, label] {});
    });
    token.reset();
    wait_released(*clock, watch);
  }

  // The count needs the main thread too; a loop that does not answer counts no windows.
  struct Count {
    std::atomic<uint64_t> n{0};
    std::atomic<bool> done{false};
  };
  auto count = std::make_shared<Count>();
  {
    auto token = std::make_shared<char>(0);
    std::weak_ptr<void> watch = token;
    (void)app.run_on_main([&app, token, count] {
      count->n = collect_webview_windows(app).size();
      count->done = true;
    });
    token.reset();
    wait_released(*clock, watch, [&] { return count->done.load(); });
  }

  PerfSnapshot s;
  fill_memory(s,
              read_proc_memory(sources.proc_root,
                               sources.self_pid ? sources.self_pid : static_cast<int>(getpid())));
  s.webviews = count->done ? cap_u32(count->n.load()) : 0;
  s.call_live = sources.call_active ? sources.call_active() : false;
  return s;
}

}  // namespace vantor::perf_telemetry
