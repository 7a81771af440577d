/*
 * Turns low-memory mode on from a perf flag and the machine's total memory, which is kept in a
 * shared state after the first lookup.
 */
#include "tray/low_memory.hpp"

#include <fstream>
#include <sstream>

#include "perf_telemetry/perf_flags.hpp"
#include "perf_telemetry/proc_memory.hpp"

namespace vantor::tray {

std::optional<uint64_t> total_memory_from_proc() {
  std::ifstream in("/proc/meminfo");
  if (!in) return std::nullopt;
  std::stringstream ss;
  ss << in.rdbuf();
  auto kib = perf_telemetry::proc_kib_field(ss.str(), "MemTotal");
  if (!kib) return std::nullopt;
  return *kib * 1024;
}

bool low_memory_mode(shell::App& app) {
  if (!perf_telemetry::perf_flag(perf_telemetry::PerfFlag::Lowmem)) return false;
  app.states().emplace<MachineMemory>();
  auto& m = app.states().get<MachineMemory>();
  // A probe counts only if set before the first call gets here; a failed lookup is kept too and
  // leaves the mode off.
  std::call_once(m.once, [&m] { m.total = m.probe ? m.probe() : total_memory_from_proc(); });
  return m.total && *m.total >= 1 && *m.total <= kLowMemoryLimit;
}

}  // namespace vantor::tray
