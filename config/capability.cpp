/*
 * Builds the permission table that says which window may call which plugin command, and with which
 * limits. A static list of command names is expanded into one entry per command, open to all
 * listed windows, and a few entries are then narrowed. Limits on addresses hang on a single
 * command through a scope key, while limits on file paths hang on the whole fs plugin. Hosts that
 * depend on the build come in through the settings.
 */
#include "config/app_config.hpp"

namespace vantor::config {
namespace {

// Window labels as the permission entries name them; a window missing here gets none of the
// commands granted in bulk. The list is filled during static initialization, so capability() must
// not be called from another file's static initializer.
const std::vector<std::string> kAllWindows = {"main",      "overlay", "privacy-reminder-toast",
                                              "vaxo-chat", "tray",    "widget"};

// The name becomes the plugin part of the command key, so it must be spelled as the plugin is.
struct Group {
  const char* name;
  std::vector<const char*> commands;
};

// Plugin commands the pages may call, by group.
const std::vector<Group>& allowed_groups() {
  // Built on the first call and then shared. A command added here is granted to all the listed
  // windows unless capability() narrows it afterwards.
  static const std::vector<Group> groups = {
      {"app",
       {"bundle_type", "identifier", "name", "register_listener", "remove_listener",
        "supports_multiple_windows", "version", "shell_version"}},
      {"autostart", {"disable", "enable", "is_enabled"}},
      {"deep-link", {"get_current"}},
      {"dialog", {"message", "open", "save"}},
      {"event", {"emit", "emit_to", "listen", "unlisten"}},
      {"fs", {"open", "write", "write_file", "write_text_file"}},
      {"image", {"from_bytes", "from_path", "new", "rgba", "size"}},
      {"menu",
       {"append",
        "create_default",
        "get",
        "insert",
        "is_checked",
        "is_enabled",
        "items",
        "new",
        "popup",
        "prepend",
        "remove",
        "remove_at",
        "set_accelerator",
        "set_as_app_menu",
        "set_as_help_menu_for_nsapp",
        "set_as_window_menu",
        "set_as_windows_menu_for_nsapp",
        "set_checked",
        "set_enabled",
        "set_icon",
        "set_text",
        "text"}},
      {"notification",
       {"batch", "cancel", "check_permissions", "create_channel", "delete_channel", "get_active",
        "get_pending", "is_permission_granted", "list_channels", "notify", "permission_state",
        "register_action_types", "register_listener", "remove_active", "request_permission",
        "show"}},
      {"opener", {"open_url", "reveal_item_in_dir"}},
      {"os", {"arch", "exe_extension", "family", "locale", "os_type", "platform", "version"}},
      {"path",
       {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve",
        "resolve_directory"}},
      {"process", {"exit", "restart"}},
      {"resources", {"close"}},
      {"tray",
       {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template",
        "set_icon_with_as_template", "set_menu", "set_show_menu_on_left_click", "set_temp_dir_path",
        "set_title", "set_tooltip", "set_visible"}},
      {"updater", {"check", "download", "download_and_install", "install"}},
      {"webview",
       {"get_all_webviews", "internal_toggle_devtools", "webview_position", "webview_size"}},
      {"window",
       {"activity_name",
        "available_monitors",
        "current_monitor",
        "cursor_position",
        "get_all_windows",
        "hide",
        "inner_position",
        "inner_size",
        "internal_toggle_maximize",
        "is_always_on_top",
        "is_closable",
        "is_decorated",
        "is_enabled",
        "is_focused",
        "is_fullscreen",
        "is_maximizable",
        "is_maximized",
        "is_minimizable",
        "is_minimized",
        "is_resizable",
        "is_visible",
        "monitor_from_point",
        "outer_position",
        "outer_size",
        "primary_monitor",
        "scale_factor",
        "scene_identifier",
        "set_focus",
        "set_position",
        "set_size",
        "show",
        "start_dragging",
        "theme",
        "title"}},
  };
  return groups;
}

shell::Json url(const std::string& pattern) {
  return {{"url", pattern}};
}

}  // namespace

shell::Scope open_url_scope(const BuildSettings& b) {
  shell::Scope s;
  // Each entry is one address pattern, and the scheme is part of it: the web host is listed for
  // both http and https, the API and booking hosts for https only. The last two patterns name a
  // scheme without a host, since such links carry a contact instead.
  s.allow = shell::Json::array({
      url("https://*." + b.cloud_domain + "/*"),
      url("webcal://*." + b.cloud_domain + "/*"),
      url("https://" + b.api_host + "/*"),
      url("http://" + b.web_host + "/*"),
      url("https://" + b.web_host + "/*"),
      url("https://" + b.booking_host + "/*"),
      url("https://accounts.google.com/*"),
      url("https://calendar.google.com/*"),
      url("https://meet.google.com/*"),
      url("https://zoom.us/*"),
      url("https://*.zoom.us/*"),
      url("https://wa.me/*"),
      url("https://t.me/*"),
      url("facetime:*"),
      url("facetime-audio:*"),
  });
  return s;
}

shell::Capability capability(const BuildSettings& b) {
  shell::Capability c;
  // Joins the names into keys such as "plugin:opener|open_url". The entries start with every
  // listed window and an empty scope.
  for (const auto& g : allowed_groups())
    for (const char* cmd : g.commands)
      c.commands["plugin:" + std::string(g.name) + "|" + cmd] =
          shell::AllowedCommand{kAllWindows, {}};
  // These changes must follow the loop, which would overwrite them. The index operator also
  // creates a missing entry, so withdrawing one of these two commands means removing both its name
  // in the table and its line here.
  c.commands["plugin:window|set_position"].windows = {"overlay", "widget"};
  c.commands["plugin:opener|open_url"].scope = "1";
  // The key must equal the scope text set on the command above; it is what ties the command to its
  // patterns.
  c.command_scopes["1"] = open_url_scope(b);
  shell::Scope fs;
  // The variables are passed on as text and not resolved here. The last three folders are listed
  // on their own because a user can configure them to lie outside the home directory.
  fs.allow = shell::Json::array({{{"path", "$HOME/**"}},
                                 {{"path", "$DOWNLOAD/**"}},
                                 {{"path", "$DESKTOP/**"}},
                                 {{"path", "$DOCUMENT/**"}}});
  // Filed under the plugin's name, with no scope key on the single fs commands.
  c.plugin_scopes["fs"] = fs;
  return c;
}

}  // namespace vantor::config
