// The Zoom root folders that scans found; reads are allowed only below one of them.
#pragma once

#include <filesystem>
#include <vector>

#include "core/states.hpp"

namespace vantor::zoom_import {

struct ZoomRoots : Locked<std::vector<std::filesystem::path>> {};

}  // namespace vantor::zoom_import
