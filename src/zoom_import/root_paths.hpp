// Comparing folder paths the way the Zoom roots need: component by component, separators not
// counted, letter case significant.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vantor::zoom_import {

// Same components, in the same order.
bool same_root(const std::filesystem::path& a, const std::filesystem::path& b);

// Whether `inner` begins with every component of `root`.
bool starts_with_root(const std::filesystem::path& inner, const std::filesystem::path& root);

// A "file:" URL as a local path (host empty or "localhost", percent-escapes decoded); nothing for
// any other text, or a path that would hold a NUL byte.
std::optional<std::filesystem::path> file_url_to_path(std::string_view url);

// Whether a folder dialog's answer is a URL rather than a path.
bool looks_like_url(std::string_view text);

}  // namespace vantor::zoom_import
