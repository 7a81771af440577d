// The light or dark look: "theme.json", ThemeState, the main window's start-up background and
// the "vantor-theme" event.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/paths.hpp"
#include "core/result.hpp"
#include "shell/app.hpp"
#include "shell/command.hpp"

namespace vantor::theme {

inline constexpr const char* kThemeFile = "theme.json";
inline constexpr const char* kThemeEvent = "vantor-theme";

struct Rgb {
  uint8_t r, g, b;
};
inline constexpr Rgb kDarkBackground{10, 10, 10};
inline constexpr Rgb kLightBackground{247, 245, 246};

// The local data folder joined with "theme.json"; creates nothing.
std::optional<std::filesystem::path> theme_path(const AppPaths& paths);

// {"dark":…,"explicit":…}, compact, in that order.
std::string theme_file_text(bool dark, bool explicit_choice);

// Whether the look is dark, from the file's text (none when unreadable) and, where the file does
// not decide, the system's preference (a failed query counts as light).
bool decide_dark(const std::optional<std::string>& file_text,
                 const std::function<Result<bool>()>& system_prefers_dark);

// Setup's theme step: reads the file, sets ThemeState and paints the window and its web view.
void apply_stored_theme(shell::App& app, shell::Window& main);

Result<shell::Reply> set_theme_command(shell::CommandCall& call);
Result<shell::Reply> get_theme_command(shell::CommandCall& call);

}  // namespace vantor::theme
