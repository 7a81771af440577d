// The resident memory of this process, for benches that report what a run kept in memory.
#pragma once

#include <fstream>
#include <string>

namespace vantor::bench {

// VmRSS of this process in KiB; -1 when /proc does not tell.
inline long rss_kib() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

}  // namespace vantor::bench
