// Low-memory mode: the lowmem perf flag on a machine with at most 16 GiB of memory.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

#include "shell/app.hpp"

namespace vantor::tray {

inline constexpr uint64_t kLowMemoryLimit = 16ull * 1024 * 1024 * 1024;

// A registered shared state: the machine's total memory, looked up once.
struct MachineMemory {
  std::function<std::optional<uint64_t>()> probe;  // bytes; the proc file system by default
  std::once_flag once;
  std::optional<uint64_t> total;
};

std::optional<uint64_t> total_memory_from_proc();
bool low_memory_mode(shell::App& app);

}  // namespace vantor::tray
