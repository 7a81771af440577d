// Packs a folder into the asset blob the program embeds (format in shell/assets.hpp).
#pragma once

#include <filesystem>

#include "core/result.hpp"
#include "shell/types.hpp"

namespace vantor::tools {

// Every regular file below root, keyed by its path from root with a leading "/", each one
// compressed as its own brotli stream.
Result<shell::Bytes> pack_assets(const std::filesystem::path& root);

}  // namespace vantor::tools
