// Memory figures read from a proc file system: the machine, this process, and the capture
// helper among its children.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace vantor::perf_telemetry {

struct ProcMemory {
  std::optional<uint64_t> total_kib;
  std::optional<uint64_t> swap_used_kib;
  std::optional<uint64_t> self_rss_kib;
  std::optional<uint64_t> capture_rss_kib;  // children named vantor-capture
};

// `root` is normally "/proc"; `self` is the process whose figures and children count.
ProcMemory read_proc_memory(const std::filesystem::path& root, int self);

// The value of a "Key:   123 kB" line of a status or meminfo text.
std::optional<uint64_t> proc_kib_field(const std::string& text, const std::string& key);

}  // namespace vantor::perf_telemetry
