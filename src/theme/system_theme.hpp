// Whether the desktop prefers a dark look: the settings portal's color-scheme, else the GTK
// theme's name, else light.
#pragma once

#include <optional>
#include <string>

#include "core/result.hpp"

namespace vantor::theme {

// What the desktop says, each part possibly unknown.
class SystemThemeSource {
 public:
  virtual ~SystemThemeSource() = default;
  // org.freedesktop.appearance color-scheme: 0 no preference, 1 dark, 2 light.
  virtual std::optional<uint32_t> portal_color_scheme() = 0;
  virtual std::optional<std::string> gtk_theme_name() = 0;
};

// The portal on the session bus; the theme name from GTK_THEME or the user's GTK 3 settings.
class DesktopThemeSource final : public SystemThemeSource {
 public:
  std::optional<uint32_t> portal_color_scheme() override;
  std::optional<std::string> gtk_theme_name() override;
};

// A theme name that names a dark variant ("Adwaita-dark", "Adwaita:dark").
bool theme_name_is_dark(const std::string& name);

bool system_prefers_dark(SystemThemeSource& source);

// The shell backend's answer to "does the system prefer dark" on this desktop.
Result<bool> desktop_prefers_dark();

}  // namespace vantor::theme
