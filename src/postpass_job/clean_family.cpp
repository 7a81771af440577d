/*
 * Lists a folder once, picks the entries that belong to a family and are not to be kept, and
 * unlinks them.
 */
#include "core/text.hpp"
#include "postpass_job/clean_family.hpp"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>

#include "recording/family.hpp"

namespace vantor::postpass_job {

void clean_family_artifacts(const std::filesystem::path& folder, const std::string& family,
                            const std::vector<std::string>& keep) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  // Names are collected first and deleted after closedir(), so the folder does not change under
  // readdir().
  std::vector<std::string> doomed;
  while (dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    if (!text::is_valid_utf8(name)) continue;
    if (!recording::name_in_family(name, family)) continue;
    // Names must match whole; with an empty keep list the recording itself is removed as well.
    if (std::find(keep.begin(), keep.end(), name) != keep.end()) continue;
    doomed.push_back(std::move(name));
  }
  ::closedir(dir);
  for (const auto& name : doomed) (void)::unlink((folder / name).c_str());
}

}  // namespace vantor::postpass_job
