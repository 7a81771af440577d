#include "desktop/setup_hooks.hpp"

namespace vantor::desktop {

Status setup_tray_and_listeners(shell::App&) {
  return {};
}

void spawn_recovery_scan(shell::App&) {}

std::optional<std::string> meeting_source_label(const std::string& key) {
  // Until meeting detection supplies its table: the dedicated keys, labelled by themselves.
  if (key == "zoom" || key == "teams" || key == "webex" || key == "yandex-telemost") return key;
  return std::nullopt;
}

void meeting_detect_loop(shell::App&) {}

bool is_call_active() {
  return false;
}

}  // namespace vantor::desktop
