// Makes "vantor://" links start this program: a desktop entry for the user that handles the
// scheme, registered as its default handler when xdg-mime is there.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/result.hpp"

namespace vantor::desktop {

inline constexpr const char* kDesktopFileName = "com.vantor.desktop.desktop";

// The entry's text for the executable and the URL schemes it handles.
std::string desktop_entry_text(const std::filesystem::path& exe,
                               const std::vector<std::string>& schemes);

// Quotes one Exec argument as desktop entries require.
std::string desktop_exec_quote(const std::string& arg);

// Writes <data_home>/applications/com.vantor.desktop.desktop when it is missing or differs, then
// asks `xdg_mime` (looked up on PATH; skipped when absent) to make it the schemes' default.
// The answer says whether the entry was (re)written.
Result<bool> install_url_handler(const std::filesystem::path& data_home,
                                 const std::filesystem::path& exe,
                                 const std::vector<std::string>& schemes);

}  // namespace vantor::desktop
