// The asset table linked into this executable (the front end, a placeholder or test fixtures).
#pragma once

#include "shell/assets.hpp"

namespace vantor::shell {

// Parsed once; an empty table when the blob is damaged.
const EmbeddedAssetTable& program_assets();

}  // namespace vantor::shell
