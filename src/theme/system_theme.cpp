/*
 * Answers whether the desktop wants a dark look by asking in turn the portal over D-Bus and then a
 * GTK theme name from the environment or settings.ini. A source without an answer gives nullopt,
 * which passes the question on until it ends at light. The decision in system_prefers_dark sees
 * only the source interface, so it depends on neither D-Bus nor files. The portal lookup is
 * synchronous and holds up the calling thread.
 */
#include "theme/system_theme.hpp"

#include <gio/gio.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>

namespace vantor::theme {

namespace {

constexpr int kPortalTimeoutMs = 1000;

std::optional<uint32_t> variant_u32(GVariant* v) {
  // Read wraps the value in one more variant than ReadOne; unwrap whatever is there.
  GVariant* cur = g_variant_ref(v);
  // One reference is held at a time: g_variant_get_variant returns a new one, so the outer variant
  // is released before stepping inward.
  while (g_variant_is_of_type(cur, G_VARIANT_TYPE_VARIANT)) {
    GVariant* inner = g_variant_get_variant(cur);
    g_variant_unref(cur);
    cur = inner;
  }
  std::optional<uint32_t> out;
  if (g_variant_is_of_type(cur, G_VARIANT_TYPE_UINT32)) out = g_variant_get_uint32(cur);
  g_variant_unref(cur);
  return out;
}

std::optional<std::string> settings_ini_theme() {
  std::string base;
  // A variable set to an empty string counts as unset, here and for HOME.
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) {
    base = x;
  } else if (const char* h = std::getenv("HOME"); h && *h) {
    base = std::string(h) + "/.config";
  } else {
    return std::nullopt;
  }
  // A file that cannot be opened yields no lines and so ends as nullopt.
  std::ifstream in(base + "/gtk-3.0/settings.ini");
  std::string line, name;
  bool prefer_dark = false;
  while (std::getline(in, line)) {
    auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    auto trim = [](std::string s) {
      s.erase(0, s.find_first_not_of(" \t"));
      // The \r goes too, for files with CRLF line ends. On an all-blank string npos + 1 wraps to
      // 0, so the erase leaves it empty.
      s.erase(s.find_last_not_of(" \t\r") + 1);
      return s;
    };
    auto key = trim(line.substr(0, eq));
    auto val = trim(line.substr(eq + 1));
    if (key == "gtk-theme-name") name = val;
    // Section headers are not looked at, so the keys count in whichever section they stand, and
    // the last occurrence wins.
    if (key == "gtk-application-prefer-dark-theme") prefer_dark = val == "1" || val == "true";
  }
  // The suffix carries the flag through theme_name_is_dark: "Adwaita" with the flag set becomes
  // "Adwaita:dark" and is judged dark.
  if (prefer_dark) return name.empty() ? std::string(":dark") : name + ":dark";
  if (name.empty()) return std::nullopt;
  return name;
}

}  // namespace

std::optional<uint32_t> DesktopThemeSource::portal_color_scheme() {
  GError* err = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &err);
  if (!bus) {
    g_clear_error(&err);
    return std::nullopt;
  }
  GVariant* reply = g_dbus_connection_call_sync(
      bus, "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
      "org.freedesktop.portal.Settings", "Read",
      g_variant_new("(ss)", "org.freedesktop.appearance", "color-scheme"), G_VARIANT_TYPE("(v)"),
      G_DBUS_CALL_FLAGS_NO_AUTO_START, kPortalTimeoutMs, nullptr, &err);
  // The reply does not need the connection, so this reference is dropped before the success and
  // failure paths part.
  g_object_unref(bus);
  if (!reply) {
    g_clear_error(&err);
    return std::nullopt;
  }
  GVariant* v = g_variant_get_child_value(reply, 0);
  auto out = variant_u32(v);
  g_variant_unref(v);
  g_variant_unref(reply);
  return out;
}

std::optional<std::string> DesktopThemeSource::gtk_theme_name() {
  if (const char* t = std::getenv("GTK_THEME"); t && *t) return std::string(t);
  return settings_ini_theme();
}

bool theme_name_is_dark(const std::string& name) {
  std::string low = name;
  // tolower takes an unsigned char value; a negative char from a non-ASCII name would be undefined
  // behaviour.
  std::transform(low.begin(), low.end(), low.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  auto ends_with = [&](const std::string& suf) {
    return low.size() >= suf.size() && low.compare(low.size() - suf.size(), suf.size(), suf) == 0;
  };
  return ends_with("-dark") || ends_with(":dark") || ends_with("_dark");
}

bool system_prefers_dark(SystemThemeSource& source) {
  // A scheme of 0 or an unknown number settles nothing and falls through to the theme name, just
  // like a failed read.
  if (auto scheme = source.portal_color_scheme()) {
    if (*scheme == 1) return true;
    if (*scheme == 2) return false;
  }
  if (auto name = source.gtk_theme_name()) return theme_name_is_dark(*name);
  return false;
}

Result<bool> desktop_prefers_dark() {
  DesktopThemeSource source;
  return system_prefers_dark(source);
}

}  // namespace vantor::theme
