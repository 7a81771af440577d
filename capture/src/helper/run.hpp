// The helper's entry: reads the command line and runs record or recovery mode.
#pragma once

#include <string>
#include <vector>

#include "helper/runtime.hpp"

namespace vantor::capture {

[[noreturn]] void run_capture_helper(const std::vector<std::string>& args, Runtime& rt);

}  // namespace vantor::capture
