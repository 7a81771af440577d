#include "desktop/setup_hooks.hpp"

#include "meeting_detect/detect_loop.hpp"
#include "meeting_detect/detection.hpp"
#include "meeting_detect/meeting_apps.hpp"
#include "recovery/recovery_scan.hpp"
#include "tray/setup.hpp"

namespace vantor::desktop {

Status setup_tray_and_listeners(shell::App& app) {
  return tray::setup_tray_and_listeners(app);
}

void spawn_recovery_scan(shell::App& app) {
  recovery::spawn_recovery_scan(app);
}

std::optional<std::string> meeting_source_label(const std::string& key) {
  auto label = meeting_detect::meeting_source_label(key);
  if (!label) return std::nullopt;
  return std::string(*label);
}

void meeting_detect_loop(shell::App& app) {
  meeting_detect::meeting_detect_loop(app);
}

bool is_call_active(shell::App& app) {
  return meeting_detect::is_call_active(app);
}

}  // namespace vantor::desktop
