#include "perf_telemetry/commands.hpp"

#include "core/atomic_file.hpp"
#include "perf_telemetry/perf_flags.hpp"
#include "shell/app.hpp"

namespace vantor::perf_telemetry {

namespace {

shell::Json flags_json(const FlagsMap& flags) {
  shell::Json j = shell::Json::object();
  for (const auto& [name, on] : flags) j[name] = on;
  return j;
}

}  // namespace

Result<shell::Reply> set_perf_flags_command(shell::CommandCall& call) {
  // The same rule as for the file: only the eight names with booleans count.
  auto parsed = read_perf_flags(call.args.get("flags").dump());
  if (!apply_perf_flags(parsed)) return shell::Reply(shell::Json(nullptr));
  auto map = perf_flags_map();
  if (auto path = perf_flags_path(call.app.paths()))
    (void)replace_file_atomically(*path, serialize_perf_flags(map));
  (void)call.app.emit(kPerfFlagsEvent, flags_json(map));
  return shell::Reply(shell::Json(nullptr));
}

Result<shell::Reply> get_perf_flags_command(shell::CommandCall&) {
  return shell::Reply(flags_json(perf_flags_map()));
}

Result<shell::Reply> perf_snapshot_command(shell::CommandCall& call,
                                           const SnapshotSources& sources) {
  if (!perf_flag(PerfFlag::Telemetry)) return shell::Reply(shell::Json(nullptr));
  try {
    auto snap = take_perf_snapshot(call.app, sources);
    // Keep the key order: hand the text over as an ordered value.
    return shell::Reply(shell::Json::parse(snapshot_json(snap).dump()));
  } catch (...) {
    return shell::Reply(shell::Json(nullptr));
  }
}

}  // namespace vantor::perf_telemetry
