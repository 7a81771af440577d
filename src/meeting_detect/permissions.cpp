/*
 * Maps a permission kind to a desktop settings page and starts a settings program for it. An open
 * request walks a fixed candidate list for the page, looks each program up in the opener's folders
 * and spawns the first one found, without waiting for it to end. The opener lives among the app's
 * registered states, so one registered earlier is used in place of the desktop's.
 */
#include "meeting_detect/permissions.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

#include "shell/app.hpp"

extern char** environ;

namespace vantor::meeting_detect {
namespace {

struct Candidate {
  const char* program;
  const char* page;  // nullptr: the program has one page
};

// Settings programs of the common desktops, most specific first.
const std::vector<Candidate>& candidates(SettingsPage page) {
  static const std::vector<Candidate> sound = {
      {"gnome-control-center", "sound"}, {"systemsettings", "kcm_pulseaudio"},
      {"cinnamon-settings", "sound"},    {"mate-volume-control", nullptr},
      {"pavucontrol", nullptr},
  };
  static const std::vector<Candidate> notifications = {
      {"gnome-control-center", "notifications"},
      {"systemsettings", "kcm_notifications"},
      {"cinnamon-settings", "notifications"},
      {"xfce4-notifyd-config", nullptr},
  };
  return page == SettingsPage::Sound ? sound : notifications;
}

}  // namespace

std::optional<SettingsPage> settings_page_for(const std::string& kind) {
  if (kind == "microphone") return SettingsPage::Sound;
  if (kind == "notifications") return SettingsPage::Notifications;
  return std::nullopt;
}

std::string microphone_consent() {
  // Linux has no per-application microphone consent; the sound server lets every client record.
  return "granted";
}

DesktopSettingsOpener::DesktopSettingsOpener(std::vector<std::filesystem::path> search_dirs)
    : dirs_(std::move(search_dirs)) {
  // Folders passed in replace PATH entirely. PATH is read only here, so a later change to it does
  // not reach an existing opener.
  if (!dirs_.empty()) return;
  const char* path = std::getenv("PATH");
  std::stringstream ss(path ? path : "");
  std::string dir;
  // Empty and relative entries are dropped because they would depend on the working directory:
  // "/usr/bin::bin" leaves only /usr/bin.
  while (std::getline(ss, dir, ':'))
    if (!dir.empty() && dir[0] == '/') dirs_.emplace_back(dir);
}

std::optional<std::filesystem::path> DesktopSettingsOpener::find(const std::string& program) const {
  for (const auto& d : dirs_) {
    auto p = d / program;
    // X_OK also succeeds for a directory that may be entered, hence the second check.
    if (::access(p.c_str(), X_OK) == 0 && std::filesystem::is_regular_file(p)) return p;
  }
  return std::nullopt;
}

Status DesktopSettingsOpener::open(SettingsPage page) {
  for (const auto& c : candidates(page)) {
    auto exe = find(c.program);
    if (!exe) continue;
    std::string exe_s = exe->string();
    // The pointers refer to exe_s and the static candidate table, so exe_s must stay alive and
    // unchanged until the spawn call returns.
    std::vector<char*> argv{const_cast<char*>(exe_s.c_str())};
    if (c.page) argv.push_back(const_cast<char*>(c.page));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = ::posix_spawn(&pid, exe_s.c_str(), nullptr, nullptr, argv.data(), environ);
    // posix_spawn returns the error number itself. A program that is found but fails to start ends
    // the search; later candidates are not tried.
    if (rc != 0)
      return error(std::string("failed to start ") + c.program + ": " + std::strerror(rc));
    // The settings program lives on its own; reap it when it ends.
    try {
      // The pid is captured by value because open() returns while the thread still waits. Without
      // the wait, the ended child would stay a zombie.
      std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
      }).detach();
    } catch (...) {
    }
    return {};
  }
  return error(page == SettingsPage::Sound ? "no program found to open the sound settings"
                                           : "no program found to open the notification settings");
}

SettingsOpener& settings_opener(shell::App& app) {
  if (auto o = app.states().try_get<SettingsOpener>()) return *o;
  app.states().manage<SettingsOpener>(std::make_shared<DesktopSettingsOpener>());
  return app.states().get<SettingsOpener>();
}

}  // namespace vantor::meeting_detect
