// The pages exported for the fake cloud, re-pointed at the fake cloud this run started (the
// export carries the address it was built for), and at the loopback site when there is one, and
// packed as the program embeds its pages.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/result.hpp"
#include "shell/assets.hpp"

namespace vantor::testing {

struct ServedPages {
  shell::Bytes blob;  // the table points into it
  shell::EmbeddedAssetTable table;
  size_t rewritten_files = 0;
};

// One address the export was built for, and the one this run serves instead.
struct AddressRewrite {
  std::string built_for;
  std::string served_at;
};

// Copies `exported` into `scratch` with every `built_for` of each rewrite replaced by its
// `served_at`, then packs the copy. Fails with "address_not_in_pages: <address>" when no file
// named one of the `built_for` addresses.
Result<std::unique_ptr<ServedPages>> serve_pages_at(const std::filesystem::path& exported,
                                                    const std::vector<AddressRewrite>& rewrites,
                                                    const std::filesystem::path& scratch);

}  // namespace vantor::testing
