/*
 * Maps program names to meeting applications and source keys to labels by scanning small constant
 * tables from the top. Several names may share one key, so settings stored by key hold for each
 * variant of a program. The strings are literals, so the views handed out stay valid for the whole
 * run.
 */
#include "meeting_detect/meeting_apps.hpp"

#include <array>

namespace vantor::meeting_detect {
namespace {

// Windows program names first, then the Linux binaries of the same applications under the same
// keys, so stored settings mean the same on both.
constexpr std::array<MeetingApp, 36> kApps{{
    {"zoom.exe", "zoom", "Zoom", true},
    {"msteams", "teams", "Microsoft Teams", true},
    {"ms-teams.exe", "teams", "Microsoft Teams", true},
    {"teams.exe", "teams", "Microsoft Teams", true},
    {"webex.exe", "webex", "Webex", true},
    {"ciscocollabhost.exe", "webex", "Webex", true},
    {"atmgr.exe", "webex", "Webex", true},
    {"yandextelemost.exe", "yandex-telemost", "Yandex Telemost", true},
    {"chrome.exe", "chrome", "Google Chrome", false},
    {"msedge.exe", "edge", "Microsoft Edge", false},
    {"firefox.exe", "firefox", "Firefox", false},
    {"thebrowsercompany.arc", "arc", "Arc", false},
    {"browser.exe", "yandex", "Yandex Browser", false},
    {"brave.exe", "browser-generic", "Browser", false},
    {"opera.exe", "browser-generic", "Browser", false},
    {"vivaldi.exe", "browser-generic", "Browser", false},
    {"discord.exe", "discord", "Discord", false},
    // Linux
    {"zoom", "zoom", "Zoom", true},
    {"zoom.real", "zoom", "Zoom", true},
    {"teams", "teams", "Microsoft Teams", true},
    {"teams-for-linux", "teams", "Microsoft Teams", true},
    {"webex", "webex", "Webex", true},
    {"ciscocollabhost", "webex", "Webex", true},
    {"yandex-telemost", "yandex-telemost", "Yandex Telemost", true},
    {"chrome", "chrome", "Google Chrome", false},
    {"msedge", "edge", "Microsoft Edge", false},
    {"firefox", "firefox", "Firefox", false},
    {"firefox-esr", "firefox", "Firefox", false},
    {"firefox-bin", "firefox", "Firefox", false},
    {"yandex_browser", "yandex", "Yandex Browser", false},
    {"brave", "browser-generic", "Browser", false},
    {"opera", "browser-generic", "Browser", false},
    {"vivaldi-bin", "browser-generic", "Browser", false},
    {"chromium", "browser-generic", "Browser", false},
    {"discord", "discord", "Discord", false},
    {"discord-canary", "discord", "Discord", false},
}};

// Serves label lookups alone: a key listed only here has no program name, so a pass cannot detect
// it.
struct Label {
  std::string_view key;
  std::string_view label;
};

// Dedicated applications of other platforms whose keys the front end and the settings file may
// carry; their labels hold everywhere.
constexpr std::array<Label, 5> kOtherDedicated{{
    {"facetime", "FaceTime"},
    {"skype", "Skype"},
    {"google-meet", "Google Meet"},
    {"whereby", "Whereby"},
    {"yandex-telemost", "Yandex Telemost"},
}};

}  // namespace

// The comparison is exact, so the caller must pass the normalised lower-case name: "zoom.exe"
// matches, "Zoom.exe" does not. Names must be unique in the table, because the first equal row
// wins.
std::optional<MeetingApp> match_meeting_app(std::string_view name) {
  for (const auto& app : kApps)
    if (app.name == name) return app;
  return std::nullopt;
}

// Searches the application table first, then the extra labels.
std::optional<std::string_view> meeting_source_label(std::string_view key) {
  // Rows that share a key must carry the same label, since the first dedicated one answers:
  // "teams" gives "Microsoft Teams" from the msteams row. Rows that are not dedicated are passed
  // over, so "chrome" falls through both tables and gets none.
  for (const auto& app : kApps)
    if (app.dedicated && app.key == key) return app.label;
  for (const auto& l : kOtherDedicated)
    if (l.key == key) return l.label;
  return std::nullopt;
}

}  // namespace vantor::meeting_detect
