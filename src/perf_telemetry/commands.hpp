// Command bodies of the perf flags and the perf snapshot.
#pragma once

#include <functional>

#include "perf_telemetry/snapshot.hpp"
#include "shell/command.hpp"

namespace vantor::perf_telemetry {

Result<shell::Reply> set_perf_flags_command(shell::CommandCall& call);
Result<shell::Reply> get_perf_flags_command(shell::CommandCall& call);
// `sources` gives the call probe and where memory figures are read.
Result<shell::Reply> perf_snapshot_command(shell::CommandCall& call,
                                           const SnapshotSources& sources);

}  // namespace vantor::perf_telemetry
