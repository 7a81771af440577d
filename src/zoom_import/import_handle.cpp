/*
 * Checks import handles and turns them into the two file paths of an import. Since only digits and
 * a known extension get through, a handle cannot bring a separator or ".." into the file name.
 */
#include "zoom_import/import_handle.hpp"

#include <algorithm>

namespace vantor::zoom_import {

bool is_import_ext(std::string_view ext) {
  return ext == "mp3" || ext == "wav" || ext == "m4a";
}

Result<std::filesystem::path> import_folder(const AppPaths& paths) {
  if (paths.local_data().empty()) return error("unknown path");
  return paths.recordings_dir();
}

ImportPaths import_paths(const std::filesystem::path& folder, std::string_view digits,
                         std::string_view ext) {
  std::string name = "recording-" + std::string(digits) + "." + std::string(ext);
  return {folder / (name + ".tmp"), folder / name};
}

Result<ImportPaths> resolve_import_handle(const AppPaths& paths, std::string_view handle) {
  // Splits at the first dot, so "12.3.wav" has the extension "3.wav" and is refused.
  auto dot = handle.find('.');
  if (dot == std::string_view::npos) return error("bad_import_handle");
  std::string_view digits = handle.substr(0, dot);
  std::string_view ext = handle.substr(dot + 1);
  // all_of is true for an empty range, so ".wav" needs the separate test.
  if (digits.empty() ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return error("bad_import_handle");
  if (!is_import_ext(ext)) return error("bad_import_handle");
  auto folder = import_folder(paths);
  if (!folder) return folder.error();
  return import_paths(*folder, digits, ext);
}

std::string decimal_u128(unsigned __int128 n) {
  // The loop below would give empty text for zero. It collects digits lowest first, 120 as "021",
  // hence the reversal.
  if (n == 0) return "0";
  std::string out;
  while (n > 0) {
    out += static_cast<char>('0' + static_cast<int>(n % 10));
    n /= 10;
  }
  std::reverse(out.begin(), out.end());
  return out;
}

}  // namespace vantor::zoom_import
