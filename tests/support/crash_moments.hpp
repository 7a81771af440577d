// The random moments of the crash tests: a seed that is printed (VANTOR_CRASH_SEED repeats a run)
// and how many moments each case runs (VANTOR_SOAK=N runs N).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>

namespace vantor::testing {

inline uint64_t crash_seed() {
  uint64_t seed = std::random_device{}();
  if (const char* s = std::getenv("VANTOR_CRASH_SEED")) seed = std::strtoull(s, nullptr, 10);
  std::cout << "crash seed " << seed << " (VANTOR_CRASH_SEED)" << std::endl;
  return seed;
}

inline int crash_moments(int default_runs) {
  if (const char* s = std::getenv("VANTOR_SOAK")) return std::max(1, std::atoi(s));
  return default_runs;
}

}  // namespace vantor::testing
