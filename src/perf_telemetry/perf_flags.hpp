// Eight on/off switches that select lighter or alternative code paths. Readers sit on hot paths,
// so each read is one lock-free atomic load.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/paths.hpp"

namespace vantor::perf_telemetry {

enum class PerfFlag : size_t {
  Telemetry = 0,
  Postpass = 1,
  UploadCall = 2,
  IdleSurfaces = 3,
  Lowmem = 4,
  LightWidget = 5,
  AsyncStart = 6,
  PostpassFused = 7,
};
inline constexpr size_t kPerfFlagCount = 8;

// Names by index.
inline constexpr std::array<std::string_view, kPerfFlagCount> kPerfFlagNames = {
    "vantor-perf-telemetry",     "vantor-perf-postpass",      "vantor-perf-upload-call",
    "vantor-perf-idle-surfaces", "vantor-perf-lowmem",        "vantor-perf-light-widget",
    "vantor-perf-async-start",   "vantor-perf-postpass-fused"};

inline constexpr const char* kPerfFlagsFile = "perf-flags.json";
inline constexpr const char* kPerfFlagsEvent = "vantor-perf-flags";

// Name -> value, in byte order of the name.
using FlagsMap = std::map<std::string, bool>;

bool perf_flag(PerfFlag f);

// The members that count: one of the eight names with a JSON boolean. Nothing when the bytes are
// not JSON or not an object.
std::optional<FlagsMap> read_perf_flags(std::string_view bytes);
// Swaps every flag to the map's value (false when absent or no map); true when any changed.
bool apply_perf_flags(const std::optional<FlagsMap>& flags);
// All eight names with their current values.
FlagsMap perf_flags_map();
// Compact JSON, keys in map order.
std::string serialize_perf_flags(const FlagsMap& flags);

// The file in the local data folder, which is created; nothing when there is no such folder.
std::optional<std::filesystem::path> perf_flags_path(const AppPaths& paths);
// Start-up: every flag from the file, or off.
void load_perf_flags(const AppPaths& paths);

}  // namespace vantor::perf_telemetry
