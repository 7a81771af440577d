// Removes what a post-pass leaves beside a recording: every file of the family except the ones
// named in the keep list.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vantor::postpass_job {

// Deletes every file of `family` in `folder` (the family itself, or followed by "-" or ".")
// whose name is not in `keep`. Names that are not UTF-8 are left alone; failures are ignored.
void clean_family_artifacts(const std::filesystem::path& folder, const std::string& family,
                            const std::vector<std::string>& keep);

}  // namespace vantor::postpass_job
