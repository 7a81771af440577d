/*
 * Removes the files of one recording from the folder that holds a given path. It lists the names
 * that belong to the family, then offers each to the trash and unlinks what the trash refuses. The
 * counts are returned and also written to the log, where a failed removal shows only by its
 * absence from them.
 */
#include "recording/delete_family.hpp"
#include "core/text.hpp"

#include <dirent.h>

#include <string>
#include <system_error>
#include <vector>

#include "core/log.hpp"
#include "recording/family.hpp"
#include "shell/app.hpp"

namespace vantor::recording {
namespace {

const char* method_of(const DeleteCounts& c) {
  if (c.trashed > 0 && c.unlinked == 0) return "trash";
  if (c.trashed == 0 && c.unlinked > 0) return "unlink";
  if (c.trashed > 0) return "mixed";
  // Covers both an empty match and files that could be neither trashed nor unlinked.
  return "none";
}

}  // namespace

DeleteCounts delete_recording_family(const std::filesystem::path& path, std::string_view family,
                                     std::string_view reason, Trash& trash) {
  DeleteCounts counts;
  if (!path.has_parent_path()) return counts;
  auto folder = path.parent_path();
  if (DIR* dir = ::opendir(folder.c_str())) {
    // Names are copied out first, because a dirent does not outlast the next read and deleting
    // during the walk could disturb the listing.
    std::vector<std::string> names;
    while (dirent* e = ::readdir(dir)) {
      std::string_view name = e->d_name;
      if (name == "." || name == "..") continue;
      if (text::is_valid_utf8(name) && name_in_family(name, family)) names.emplace_back(name);
    }
    ::closedir(dir);
    for (const auto& name : names) {
      auto entry = folder / name;
      if (trash.trash(entry)) {
        ++counts.trashed;
        continue;
      }
      std::error_code ec;
      // remove answers false without an error for an entry that is already gone, so that one is
      // not counted.
      if (std::filesystem::remove(entry, ec) && !ec) ++counts.unlinked;
    }
  }
  log::info(log::kCapture, "recording_delete deleted family=" + std::string(family) +
                               " reason=" + std::string(reason) + " method=" + method_of(counts) +
                               " trashed=" + std::to_string(counts.trashed) +
                               " unlinked=" + std::to_string(counts.unlinked));
  return counts;
}

std::shared_ptr<Trash> app_trash(shell::App& app) {
  if (auto o = app.states().try_get<TrashOverride>(); o && o->trash) return o->trash;
  return desktop_trash();
}

}  // namespace vantor::recording
