/*
 * Binds the performance flag commands directly and wraps the snapshot command to supply its
 * sources.
 */
#include "desktop/command_bindings.hpp"
#include "desktop/setup_hooks.hpp"
#include "perf_telemetry/commands.hpp"

namespace vantor::desktop {

void bind_perf_telemetry_commands(Dispatcher& d) {
  d.bind("set_perf_flags", perf_telemetry::set_perf_flags_command);
  d.bind("get_perf_flags", perf_telemetry::get_perf_flags_command);
  d.bind("perf_snapshot", [](shell::CommandCall& call) {
    perf_telemetry::SnapshotSources sources;
    // A callback, so the call state is read when the snapshot code asks for it.
    sources.call_active = [&app = call.app] { return is_call_active(app); };
    return perf_telemetry::perf_snapshot_command(call, sources);
  });
}

}  // namespace vantor::desktop
