// The pages exported for the fake cloud, re-pointed at the fake cloud this run started (the
// export carries the address it was built for) and packed as the program embeds its pages.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "core/result.hpp"
#include "shell/assets.hpp"

namespace vantor::testing {

struct ServedPages {
  shell::Bytes blob;  // the table points into it
  shell::EmbeddedAssetTable table;
  size_t rewritten_files = 0;
};

// Copies `exported` into `scratch` with every `built_for` replaced by `cloud_url`, then packs the
// copy. Fails with "address_not_in_pages" when no file named `built_for`.
Result<std::unique_ptr<ServedPages>> serve_pages_for_cloud(const std::filesystem::path& exported,
                                                           const std::string& built_for,
                                                           const std::string& cloud_url,
                                                           const std::filesystem::path& scratch);

}  // namespace vantor::testing
