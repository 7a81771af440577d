// The desktop's settings portal on a private session bus, played by this test.
#include <gtest/gtest.h>

#include <gio/gio.h>

#include <cstdlib>
#include <future>
#include <thread>

#include "theme/system_theme.hpp"

namespace vantor::theme {
namespace {

// GDBus checks an incoming call against this description before it reaches on_call, so Read
// arrives there with exactly two strings.
const char* kIntrospection =
    "<node><interface name='org.freedesktop.portal.Settings'>"
    "<method name='Read'><arg type='s' direction='in'/><arg type='s' direction='in'/>"
    "<arg type='v' direction='out'/></method></interface></node>";

// Answers Read("org.freedesktop.appearance", "color-scheme") with `scheme`, wrapped twice as the
// portal does.
class FakePortal {
 public:
  // Blocks until serve has exported the object and asked for the bus name, or has failed, so a
  // test that sees ok() true can query at once.
  explicit FakePortal(uint32_t scheme) : scheme_(scheme) {
    std::promise<bool> ready;
    auto started = ready.get_future();
    thread_ = std::thread([this, &ready] { serve(ready); });
    ok_ = started.get();
  }
  ~FakePortal() {
    if (loop_) g_main_loop_quit(loop_);
    thread_.join();
  }
  bool ok() const { return ok_; }

 private:
  static void on_call(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                      const gchar* method, GVariant* params, GDBusMethodInvocation* inv,
                      gpointer self) {
    const gchar* ns = nullptr;
    const gchar* key = nullptr;
    // The & form borrows both strings from params, so they are not freed here.
    g_variant_get(params, "(&s&s)", &ns, &key);
    if (g_strcmp0(method, "Read") == 0 && g_strcmp0(ns, "org.freedesktop.appearance") == 0 &&
        g_strcmp0(key, "color-scheme") == 0) {
      // The reply's own v holds a variant that holds the uint32, so for scheme 1 the caller must
      // unwrap two layers to reach the 1.
      auto scheme = static_cast<FakePortal*>(self)->scheme_;
      g_dbus_method_invocation_return_value(
          inv, g_variant_new("(v)", g_variant_new_variant(g_variant_new_uint32(scheme))));
      return;
    }
    // An error reply ends the caller's wait at once; without a reply it would sit until its
    // timeout.
    g_dbus_method_invocation_return_dbus_error(inv, "org.freedesktop.portal.Error.NotFound",
                                               "no such setting");
  }

  void serve(std::promise<bool>& ready) {
    GMainContext* ctx = g_main_context_new();
    // GDBus delivers an object's calls on the context that was thread-default when the object was
    // registered, so this push has to come before the registration below.
    g_main_context_push_thread_default(ctx);
    loop_ = g_main_loop_new(ctx, FALSE);
    GError* err = nullptr;
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &err);
    // A private connection rather than the process-wide shared one, so closing it at the end also
    // gives up the bus name.
    GDBusConnection* conn =
        address
            ? g_dbus_connection_new_for_address_sync(
                  address,
                  static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                    G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                  nullptr, nullptr, &err)
            : nullptr;
    g_free(address);
    bool ok = conn != nullptr;
    GDBusNodeInfo* info = nullptr;
    if (ok) {
      info = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
      static const GDBusInterfaceVTable vtable = {on_call, nullptr, nullptr, {}};
      // Exported before the name is requested, so whoever finds the name also finds the object.
      // Passing this is what on_call receives as self.
      ok = g_dbus_connection_register_object(conn, "/org/freedesktop/portal/desktop",
                                             info->interfaces[0], &vtable, this, nullptr,
                                             nullptr) != 0;
      GVariant* r = g_dbus_connection_call_sync(
          conn, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
          "RequestName", g_variant_new("(su)", "org.freedesktop.portal.Desktop", 4u),
          G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
      ok = ok && r != nullptr;
      if (r) g_variant_unref(r);
    }
    g_clear_error(&err);
    // Reached on success and failure alike, since the constructor is waiting on it.
    ready.set_value(ok);
    if (ok) g_main_loop_run(loop_);
    if (info) g_dbus_node_info_unref(info);
    if (conn) {
      // The bus releases a name when its owner disconnects, which a later test without a portal
      // depends on.
      g_dbus_connection_close_sync(conn, nullptr, nullptr);
      g_object_unref(conn);
    }
    g_main_loop_unref(loop_);
    g_main_context_pop_thread_default(ctx);
    g_main_context_unref(ctx);
  }

  // Set before the thread starts and not changed afterwards, so on_call reads it without a lock.
  uint32_t scheme_;
  GMainLoop* loop_ = nullptr;
  std::thread thread_;
  bool ok_ = false;
};

TEST(SettingsPortal, DarkPreferenceIsRead) {
  FakePortal portal(1);
  ASSERT_TRUE(portal.ok());
  DesktopThemeSource src;
  EXPECT_EQ(src.portal_color_scheme(), 1u);
  EXPECT_TRUE(system_prefers_dark(src));
}

// The theme name alone would mean dark, so a light result shows that the portal's 2 is asked first
// and settles the matter.
TEST(SettingsPortal, LightPreferenceWinsOverADarkThemeName) {
  setenv("GTK_THEME", "Adwaita:dark", 1);
  FakePortal portal(2);
  ASSERT_TRUE(portal.ok());
  DesktopThemeSource src;
  EXPECT_FALSE(system_prefers_dark(src));
}

// No FakePortal exists here, so the portal query yields nullopt and the answer comes first from
// GTK_THEME, then from settings.ini.
TEST(SettingsPortal, NoPortalFallsBackToTheThemeName) {
  DesktopThemeSource src;
  EXPECT_EQ(src.portal_color_scheme(), std::nullopt);
  setenv("GTK_THEME", "Adwaita-dark", 1);
  EXPECT_TRUE(system_prefers_dark(src));
  unsetenv("GTK_THEME");
  // The user's GTK 3 settings, under the temporary home of the launcher.
  const std::string dir = std::string(std::getenv("HOME")) + "/.config/gtk-3.0";
  ASSERT_EQ(g_mkdir_with_parents(dir.c_str(), 0700), 0);
  // The theme name has no dark suffix, so the prefer-dark line alone must produce the dark answer.
  // The spaces around one equals sign check that they are tolerated.
  ASSERT_TRUE(g_file_set_contents((dir + "/settings.ini").c_str(),
                                  "[Settings]\ngtk-theme-name = Adwaita\n"
                                  "gtk-application-prefer-dark-theme=1\n",
                                  -1, nullptr));
  // If set, this variable would take the place of ~/.config and the file just written could be
  // missed.
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_TRUE(system_prefers_dark(src));
  ASSERT_TRUE(g_file_set_contents((dir + "/settings.ini").c_str(),
                                  "[Settings]\ngtk-theme-name=Adwaita\n", -1, nullptr));
  // The same src is asked again after the rewrite, so an answer remembered from the first reading
  // would fail here.
  EXPECT_FALSE(system_prefers_dark(src));
}

}  // namespace
}  // namespace vantor::theme
