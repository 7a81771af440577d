/*
 * Builds the application menu and turns a chosen entry's id into an effect. The ids link the two
 * halves: those under the standard prefix act directly on the main window, while the app: ids
 * become a small JSON action sent out as an event. on_menu_event is where a choice arrives, and it
 * tries the standard ids first. A new entry needs its id in both the menu and the matching lookup,
 * or choosing it does nothing.
 */
#include "desktop/app_menu.hpp"

#include <cstdio>

#include "desktop/reveal.hpp"

namespace vantor::desktop {

namespace {

using shell::MenuItem;

MenuItem item(std::string id, std::string text, std::string accel = "") {
  MenuItem m;
  m.id = std::move(id);
  m.text = std::move(text);
  m.accelerator = std::move(accel);
  return m;
}

// The prefix added here is what run_standard_entry strips again, so kind "undo" comes back as
// "undo".
MenuItem standard(const std::string& kind, std::string text) {
  return item(kStandardPrefix + kind, std::move(text));
}

MenuItem submenu(std::string text, std::vector<MenuItem> children) {
  MenuItem m;
  m.text = std::move(text);
  m.children = std::move(children);
  return m;
}

// These codes must match the app:locale: ids in build_app_menu; an entry whose code is absent here
// sends no event.
const char* const kLocales[] = {"en", "ru", "es", "pt", "fr", "de", "uk"};

// Menu entries that act on the main window's web view.
struct EditEntry {
  const char* kind;
  const char* command;
};
const EditEntry kEditEntries[] = {{"undo", "Undo"},   {"redo", "Redo"},
                                  {"cut", "Cut"},     {"copy", "Copy"},
                                  {"paste", "Paste"}, {"select_all", "SelectAll"}};

// True means the id is used up, not that something happened: a missing main window or a kind
// without an action here also answers true, which keeps on_menu_event from looking further.
bool run_standard_entry(shell::App& app, const std::string& id) {
  if (id.rfind(kStandardPrefix, 0) != 0) return false;
  const std::string kind = id.substr(std::string(kStandardPrefix).size());
  auto main = app.get_window("main");
  if (!main) return true;
  // Kinds are compared whole, and the entry's command word goes to the web view; its result is
  // dropped.
  for (const auto& e : kEditEntries)
    if (kind == e.kind) {
      (void)main->web_edit(e.command);
      return true;
    }
  if (kind == "minimize") (void)main->minimize();
  if (kind == "fullscreen") (void)main->toggle_fullscreen();
  if (kind == "close_window") (void)main->close();
  // Hide, Hide Others and Show All have no meaning outside macOS.
  return true;
}

}  // namespace

std::vector<MenuItem> build_app_menu() {
  std::vector<MenuItem> languages = {
      item("app:locale:en", "English"),   item("app:locale:ru", "Russian"),
      item("app:locale:es", "Spanish"),   item("app:locale:pt", "Portuguese"),
      item("app:locale:fr", "French"),    item("app:locale:de", "German"),
      item("app:locale:uk", "Ukrainian"),
  };
  std::vector<MenuItem> theme = {item("app:theme:light", "Light"), item("app:theme:dark", "Dark")};
  std::vector<MenuItem> app_menu = {
      item("app:about", "About Vantor"),
      item("app:check_updates", "Check for Updates\u2026"),
      item("app:whats_new", "What's New"),
      MenuItem::separator(),
      submenu("Languages", std::move(languages)),
      submenu("Theme", std::move(theme)),
      MenuItem::separator(),
      item("app:sign_out", "Sign Out"),
      MenuItem::separator(),
      standard("hide", "Hide Vantor"),
      standard("hide_others", "Hide Others"),
      standard("show_all", "Show All"),
      MenuItem::separator(),
      item("app:quit", "Quit Vantor", "Ctrl+Q"),
  };
  std::vector<MenuItem> edit = {
      standard("undo", "Undo"),
      standard("redo", "Redo"),
      MenuItem::separator(),
      standard("cut", "Cut"),
      standard("copy", "Copy"),
      standard("paste", "Paste"),
      standard("select_all", "Select All"),
  };
  std::vector<MenuItem> view = {item("app:toggle_sidebar", "Hide/Show Sidebar")};
  std::vector<MenuItem> window = {
      standard("minimize", "Minimize"),
      standard("fullscreen", "Toggle Full Screen"),
      standard("close_window", "Close Window"),
  };
  return {submenu("Vantor", std::move(app_menu)), submenu("Edit", std::move(edit)),
          submenu("View", std::move(view)), submenu("Window", std::move(window))};
}

// An id with no action gives nullopt, which on_menu_event ignores without a message.
std::optional<shell::Json> menu_action_for(const std::string& id) {
  auto action = [](const char* word) { return shell::Json{{"action", word}}; };
  if (id == "app:about") return action("about");
  if (id == "app:check_updates") return action("check_updates");
  if (id == "app:whats_new") return action("whats_new");
  if (id == "app:sign_out") return action("sign_out");
  if (id == "app:toggle_sidebar") return action("toggle_sidebar");
  // Quit is sent as quit_to_menubar because on_menu_event hides the window instead of ending the
  // program.
  if (id == "app:quit") return action("quit_to_menubar");
  // For example, app:locale:fr matches the fifth code and gives action "locale" with locale "fr".
  for (const char* loc : kLocales)
    if (id == std::string("app:locale:") + loc)
      return shell::Json{{"action", "locale"}, {"locale", loc}};
  if (id == "app:theme:light") return shell::Json{{"action", "theme"}, {"theme", "light"}};
  if (id == "app:theme:dark") return shell::Json{{"action", "theme"}, {"theme", "dark"}};
  return std::nullopt;
}

Status emit_menu_action(shell::App& app, const shell::Json& action) {
  return app.emit_to("main", kMenuActionEvent, action);
}

void on_menu_event(shell::App& app, const std::string& id) {
  if (run_standard_entry(app, id)) return;
  auto payload = menu_action_for(id);
  if (!payload) return;
  Status sent;
  if (id == "app:quit") {
    // The program stays in the tray; no automatic reveal may bring the window back.
    main_window_revealed().store(true);
    // The flag is set before the hide, so there is no moment when the window is hidden and the
    // flag still unset. A missing window does not stop the event.
    if (auto main = app.get_window("main")) (void)main->hide();
    sent = emit_menu_action(app, *payload);
  } else {
    // Quit is addressed to the main window by name; the other actions go out through emit with no
    // target named.
    sent = app.emit(kMenuActionEvent, *payload);
  }
  // A failed event is only reported, not sent again; after a quit the hide has already been
  // requested by then.
  if (!sent) std::fprintf(stderr, "failed to emit app menu event: %s\n", sent.code().c_str());
}

}  // namespace vantor::desktop
