// Notifications through the desktop's notification service (org.freedesktop.Notifications on
// the session bus), each with a default action, so a click on one comes back to the program
// with the data it was shown with.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "core/result.hpp"
#include "shell/types.hpp"

typedef struct _GDBusConnection GDBusConnection;

namespace vantor::shell {

class DesktopNotifications {
 public:
  // `clicked` gets the extra data of a notification the user clicked; it runs on the thread of
  // the default main context.
  explicit DesktopNotifications(std::function<void(const Json& extra)> clicked);
  ~DesktopNotifications();
  DesktopNotifications(const DesktopNotifications&) = delete;
  DesktopNotifications& operator=(const DesktopNotifications&) = delete;

  // Blocking; any thread. The body is escaped when the service reads markup.
  Status show(const std::string& app_name, const std::string& title, const std::string& body,
              const Json& extra);

 private:
  Status connect();
  void on_signal(const std::string& member, uint32_t id, const std::string& action);

  std::function<void(const Json&)> clicked_;
  std::mutex mu_;
  GDBusConnection* bus_ = nullptr;
  unsigned subscription_ = 0;
  std::optional<bool> body_markup_;
  std::map<uint32_t, Json> shown_;  // id → extra, until the notification closes
};

}  // namespace vantor::shell
