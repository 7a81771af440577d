// The Zoom root folders that scans found; reads are allowed only below one of them.
#pragma once

#include <atomic>
#include <filesystem>
#include <vector>

#include "core/states.hpp"

namespace vantor::zoom_import {

struct ZoomRoots : Locked<std::vector<std::filesystem::path>> {
  // Set when a holder ended abnormally; from then on the list is not used.
  std::atomic<bool> broken{false};
};

}  // namespace vantor::zoom_import
