// The app menu bar of the main window and what its items send to the front end.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/result.hpp"
#include "shell/app.hpp"

namespace vantor::desktop {

inline constexpr const char* kMenuActionEvent = "vantor-menu-action";

// Platform entries have ids in this namespace; the menu handler performs them natively.
inline constexpr const char* kStandardPrefix = "std:";

// The four submenus "Vantor", "Edit", "View", "Window".
std::vector<shell::MenuItem> build_app_menu();

// The payload an item id sends, or nothing for ids outside the table.
std::optional<shell::Json> menu_action_for(const std::string& id);

// Sends a menu action to the main window (and the program's own listeners).
Status emit_menu_action(shell::App& app, const shell::Json& action);

// The shell's menu handler. Main thread.
void on_menu_event(shell::App& app, const std::string& id);

}  // namespace vantor::desktop
