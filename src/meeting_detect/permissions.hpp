// Permissions: the microphone needs no grant on Linux; the sound and notification settings of
// the desktop are opened for the user.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/result.hpp"

namespace vantor::shell {
class App;
}

namespace vantor::meeting_detect {

enum class SettingsPage { Sound, Notifications };

// "microphone" -> sound, "notifications" -> notifications; none for any other kind.
std::optional<SettingsPage> settings_page_for(const std::string& kind);

// "granted" or "denied".
std::string microphone_consent();

class SettingsOpener {
 public:
  virtual ~SettingsOpener() = default;
  // Starts the desktop's settings program on the page; the error is a text for the user.
  virtual Status open(SettingsPage page) = 0;
};

// Starts the first settings program of the desktop found on the search path.
class DesktopSettingsOpener final : public SettingsOpener {
 public:
  // The folders searched, in order; empty: those of PATH.
  explicit DesktopSettingsOpener(std::vector<std::filesystem::path> search_dirs = {});
  Status open(SettingsPage page) override;

 private:
  std::optional<std::filesystem::path> find(const std::string& program) const;
  std::vector<std::filesystem::path> dirs_;
};

// The program's opener (a registered state); the first lookup registers the desktop's.
SettingsOpener& settings_opener(shell::App& app);

}  // namespace vantor::meeting_detect
