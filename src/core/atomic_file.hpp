// Replacing a file's whole content so that readers see the old or the new bytes, never a mix:
// temporary sibling, fsync, rename over the target, fsync of the folder.
#pragma once

#include <filesystem>
#include <string_view>

#include "core/result.hpp"

namespace vantor {

// `tmp_suffix` names the sibling (".tmp" gives "drafts.json.tmp"). New files get `mode`.
Status replace_file_atomically(const std::filesystem::path& path, std::string_view contents,
                               unsigned mode = 0600, std::string_view tmp_suffix = ".tmp");

// fsync of a folder, so a rename inside it is durable.
Status sync_dir(const std::filesystem::path& dir);

}  // namespace vantor
