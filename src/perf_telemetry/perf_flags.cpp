/*
 * Holds the process-wide switches as an array of atomics indexed by PerfFlag. JSON text is first
 * filtered down to the known names, then applied to all switches at once; the reverse path
 * collects the current values into a map and serializes it. Each switch is atomic by itself but
 * the set is not, so a reader during an apply can see new and old values mixed.
 */
#include "perf_telemetry/perf_flags.hpp"

#include <atomic>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

namespace vantor::perf_telemetry {

namespace {

// The process-wide switches themselves.
std::array<std::atomic<bool>, kPerfFlagCount> g_flags{};

// Stops the build on a platform where reading a switch would take a lock.
static_assert(std::atomic<bool>::is_always_lock_free);

}  // namespace

bool perf_flag(PerfFlag f) {
  return g_flags[static_cast<size_t>(f)].load(std::memory_order_seq_cst);
}

std::optional<FlagsMap> read_perf_flags(std::string_view bytes) {
  auto v = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (v.is_discarded() || !v.is_object()) return std::nullopt;
  FlagsMap out;
  for (auto name : kPerfFlagNames) {
    auto it = v.find(std::string(name));
    // Names that are absent or not boolean stay out of the map, and applying it then turns them
    // off.
    if (it != v.end() && it->is_boolean()) out[std::string(name)] = it->get<bool>();
  }
  return out;
}

bool apply_perf_flags(const std::optional<FlagsMap>& flags) {
  bool changed = false;
  for (size_t i = 0; i < kPerfFlagCount; ++i) {
    bool next = false;
    if (flags) {
      auto it = flags->find(std::string(kPerfFlagNames[i]));
      if (it != flags->end()) next = it->second;
    }
    // The exchange returns the value it replaced in one step, so a concurrent write cannot slip
    // between reading the old value and storing the new one.
    bool old = g_flags[i].exchange(next, std::memory_order_seq_cst);
    changed = changed || old != next;
  }
  return changed;
}

FlagsMap perf_flags_map() {
  FlagsMap out;
  for (size_t i = 0; i < kPerfFlagCount; ++i)
    out[std::string(kPerfFlagNames[i])] = g_flags[i].load(std::memory_order_seq_cst);
  return out;
}

std::string serialize_perf_flags(const FlagsMap& flags) {
  std::string out = "{";
  bool first = true;
  for (const auto& [name, on] : flags) {
    if (!first) out += ',';
    first = false;
    out += nlohmann::json(name).dump();
    out += on ? ":true" : ":false";
  }
  out += '}';
  return out;
}

std::optional<std::filesystem::path> perf_flags_path(const AppPaths& paths) {
  if (paths.local_data().empty()) return std::nullopt;
  (void)paths.ensure_local_data();
  return paths.local_data() / kPerfFlagsFile;
}

void load_perf_flags(const AppPaths& paths) {
  auto path = perf_flags_path(paths);
  if (!path) {
    // Without a file the switches are reset, not left at their current values.
    apply_perf_flags(std::nullopt);
    return;
  }
  std::ifstream in(*path, std::ios::binary);
  if (!in) {
    apply_perf_flags(std::nullopt);
    return;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    apply_perf_flags(std::nullopt);
    return;
  }
  apply_perf_flags(read_perf_flags(bytes));
}

}  // namespace vantor::perf_telemetry
