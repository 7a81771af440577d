// The resource snapshot the front end samples for performance telemetry.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "perf_telemetry/proc_memory.hpp"
#include "shell/app.hpp"

namespace vantor::perf_telemetry {

struct PerfSnapshot {
  uint32_t ram_gb_bucket = 0;
  uint32_t app_mb = 0;
  std::optional<uint32_t> capture_mb;
  std::string pressure = "unknown";
  uint32_t swap_mb = 0;
  std::optional<uint32_t> webkit_mb;
  std::optional<uint32_t> webkit_main_mb;
  std::optional<uint32_t> webkit_widget_mb;
  std::optional<uint32_t> webkit_tray_mb;
  std::optional<uint32_t> webkit_other_mb;
  uint32_t webviews = 0;
  bool call_live = false;
};

// Keys in their fixed order; the webkit keys only when they have a value.
nlohmann::ordered_json snapshot_json(const PerfSnapshot& s);

inline constexpr std::chrono::milliseconds kProbeDeadline{1500};

struct SnapshotSources {
  std::function<bool()> call_active;
  std::filesystem::path proc_root = "/proc";
  int self_pid = 0;  // 0: this process
};

// The labels of the windows whose web view carries the window's own label (every window of
// this shell has exactly one). Main thread.
std::vector<std::string> collect_webview_windows(shell::App& app);

// The figures a proc reading gives; what it lacks stays at the unmeasured values.
void fill_memory(PerfSnapshot& s, const ProcMemory& m);

// The body: probes every web view on the main thread (waiting at most the deadline), counts the
// windows, reads memory and asks whether a call is live. Runs on the blocking pool.
PerfSnapshot take_perf_snapshot(shell::App& app, const SnapshotSources& sources);

}  // namespace vantor::perf_telemetry
