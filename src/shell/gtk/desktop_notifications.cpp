/*
 * Shows desktop notifications over the session bus and reports clicks on them. The first show
 * connects, subscribes to the service's signals and asks whether it reads markup; later calls
 * reuse those answers. show files the extra data under the id the service returns, and on_signal
 * looks that id up when a click or a close arrives. One mutex guards this state, since show may
 * run on another thread than the signals.
 */
#include "shell/gtk/desktop_notifications.hpp"

#include <gio/gio.h>

namespace vantor::shell {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr int kCallTimeoutMs = 10000;

// Consumes the error: the message is copied before the GError is freed. The fallback serves when
// GLib set none.
std::string take_error(GError* err, const char* fallback) {
  std::string msg = err ? err->message : fallback;
  if (err) g_error_free(err);
  return msg;
}

bool service_reads_markup(GDBusConnection* bus) {
  GVariant* r = g_dbus_connection_call_sync(bus, kService, kPath, kService, "GetCapabilities",
                                            nullptr, G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NONE,
                                            kCallTimeoutMs, nullptr, nullptr);
  // A service that cannot say is taken to read markup: escaped text is the safe side.
  if (!r) return true;
  GVariantIter* caps = nullptr;
  const gchar* cap = nullptr;
  bool markup = false;
  g_variant_get(r, "(as)", &caps);
  while (g_variant_iter_loop(caps, "&s", &cap))
    if (std::string(cap) == "body-markup") markup = true;
  g_variant_iter_free(caps);
  g_variant_unref(r);
  return markup;
}

}  // namespace

DesktopNotifications::DesktopNotifications(std::function<void(const Json&)> clicked)
    : clicked_(std::move(clicked)) {}

// Unsubscribing comes before the bus reference is dropped, because the subscription holds a raw
// pointer to this object.
DesktopNotifications::~DesktopNotifications() {
  if (!bus_) return;
  if (subscription_) g_dbus_connection_signal_unsubscribe(bus_, subscription_);
  g_object_unref(bus_);
}

// Called with mu_ held. Does nothing once connected; after a failure bus_ stays null, so the next
// show tries again.
Status DesktopNotifications::connect() {
  if (bus_) return {};
  GError* err = nullptr;
  bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &err);
  if (!bus_) return error("notification_failed: " + take_error(err, "no session bus"));
  // Delivered on the default main context, which the program's main loop runs.
  subscription_ = g_dbus_connection_signal_subscribe(
      bus_, kService, kService, nullptr, kPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
      [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* member,
         GVariant* params, gpointer self) {
        const std::string name = member;
        // The type is checked first because g_variant_get requires a format that matches the
        // value.
        if (name == "ActionInvoked" && g_variant_is_of_type(params, G_VARIANT_TYPE("(us)"))) {
          guint32 id = 0;
          const gchar* action = nullptr;
          g_variant_get(params, "(u&s)", &id, &action);
          static_cast<DesktopNotifications*>(self)->on_signal(name, id, action);
        } else if (name == "NotificationClosed" &&
                   g_variant_is_of_type(params, G_VARIANT_TYPE("(uu)"))) {
          guint32 id = 0, reason = 0;
          g_variant_get(params, "(uu)", &id, &reason);
          static_cast<DesktopNotifications*>(self)->on_signal(name, id, "");
        }
      },
      this, nullptr);
  return {};
}

Status DesktopNotifications::show(const std::string& app_name, const std::string& title,
                                  const std::string& body, const Json& extra) {
  std::unique_lock lock(mu_);
  if (auto s = connect(); !s.ok()) return s;
  GDBusConnection* bus = bus_;
  if (!body_markup_) body_markup_ = service_reads_markup(bus);
  std::string text = body;
  if (*body_markup_) {
    // Escaping turns "a < b" into "a &lt; b", which a markup reader shows as the original text.
    gchar* escaped = g_markup_escape_text(body.c_str(), -1);
    text = escaped;
    g_free(escaped);
  }
  // The default action is what a click on the notification itself invokes; its label is not
  // shown by the services that treat "default" as the body click.
  const gchar* actions[] = {"default", "", nullptr};
  GVariantBuilder hints;
  g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
  // The service may answer the first signal before the call returns: hold the lock so the id
  // is known when it arrives.
  GError* err = nullptr;
  // The 0 replaces no earlier notification, and -1 leaves the display time to the service. The
  // call takes over the parameters, including the hints builder.
  GVariant* r = g_dbus_connection_call_sync(
      bus, kService, kPath, kService, "Notify",
      g_variant_new("(susss^asa{sv}i)", app_name.c_str(), 0u, "", title.c_str(), text.c_str(),
                    actions, &hints, -1),
      G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &err);
  if (!r) return error("notification_failed: " + take_error(err, "failed"));
  guint32 id = 0;
  g_variant_get(r, "(u)", &id);
  g_variant_unref(r);
  shown_[id] = extra;
  return {};
}

void DesktopNotifications::on_signal(const std::string& member, uint32_t id,
                                     const std::string& action) {
  Json extra;
  {
    std::lock_guard lock(mu_);
    auto it = shown_.find(id);
    // The signals also cover notifications of other programs; an id not in shown_ is not ours.
    if (it == shown_.end()) return;
    if (member == "NotificationClosed") {
      shown_.erase(it);
      return;
    }
    // The entry stays after a click and goes when the service reports the close.
    if (action != "default") return;
    extra = it->second;
  }
  // Called with the lock released, so the callback may itself show a notification without
  // deadlock.
  clicked_(extra);
}

}  // namespace vantor::shell
