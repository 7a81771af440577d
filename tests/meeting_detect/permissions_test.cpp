/*
 * Covers the permission commands and the opener that starts a desktop settings program. The
 * command tests put a recording opener into the program's states, so no real settings window opens
 * and a failure can be scripted. The last test uses the real opener on temporary folders filled
 * with small shell scripts that leave a marker file when run.
 */
#include "meeting_detect/permissions.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "fixture.hpp"

namespace {

// Notes the page before it fails, so a test can see that an attempt was made even when the answer
// is an error.
struct RecordingOpener : md::SettingsOpener {
  std::vector<md::SettingsPage> opened;
  std::optional<std::string> fail_with;
  vantor::Status open(md::SettingsPage page) override {
    opened.push_back(page);
    if (fail_with) return vantor::error(*fail_with);
    return {};
  }
};

// Registered under the interface type, which is how the commands look the opener up. The test
// keeps its own pointer to read what was recorded.
struct Perms : Program {
  std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
  Perms() { app->states().manage<md::SettingsOpener>(opener); }
};

// The execute bit matters: the opener passes over files that lack it.
void write_script(const fs::path& p, const std::string& body) {
  write_file(p, "#!/bin/sh\n" + body + "\n");
  ::chmod(p.c_str(), 0755);
}

}  // namespace

TEST(Permissions, CheckReportsTheFixedStates) {
  Perms p;
  EXPECT_EQ(p.call("check_permissions"),
            (Json{{"microphone", "granted"}, {"screen", "granted"}, {"accessibility", "denied"}}));
}

// A failing opener is set on purpose: the microphone request still answers null, so opening the
// settings is best effort here. `screen` succeeds without opening a page, and `accessibility` is
// refused although `check_permissions` reports a state for it.
TEST(Permissions, RequestOpensSoundSettingsForTheMicrophoneOnly) {
  Perms p;
  p.opener->fail_with = "no program found to open the sound settings";
  EXPECT_TRUE(p.call("request_permission", {{"kind", "microphone"}}).is_null());
  EXPECT_EQ(p.opener->opened, std::vector<md::SettingsPage>{md::SettingsPage::Sound});
  EXPECT_TRUE(p.call("request_permission", {{"kind", "screen"}}).is_null());
  EXPECT_EQ(p.call("request_permission", {{"kind", "accessibility"}}),
            (Json{{"error", "unknown_kind"}}));
  EXPECT_EQ(p.call("request_permission", {{"kind", "notifications"}}),
            (Json{{"error", "unknown_kind"}}));
  EXPECT_EQ(p.opener->opened.size(), 1u);
}

// Unlike `request_permission`, this command passes the opener's error text on to the caller, and
// it accepts `notifications`.
TEST(Permissions, OpenSettingsAnswersTheOpenersError) {
  Perms p;
  EXPECT_TRUE(p.call("open_permission_settings", {{"kind", "notifications"}}).is_null());
  EXPECT_TRUE(p.call("open_permission_settings", {{"kind", "microphone"}}).is_null());
  EXPECT_EQ(p.opener->opened, (std::vector<md::SettingsPage>{md::SettingsPage::Notifications,
                                                             md::SettingsPage::Sound}));
  EXPECT_EQ(p.call("open_permission_settings", {{"kind", "accessibility"}}),
            (Json{{"error", "unknown_kind"}}));
  p.opener->fail_with = "no program found to open the notification settings";
  EXPECT_EQ(p.call("open_permission_settings", {{"kind", "notifications"}}),
            (Json{{"error", "no program found to open the notification settings"}}));
}

// The kind of program counts before the folder order: `gnome-control-center` in the second folder
// is chosen over `pavucontrol` in the first. `pavucontrol` is only a fallback, and only for sound.
TEST(Permissions, DesktopOpenerStartsTheFirstSettingsProgramFound) {
  TempDir dir;
  auto first = dir.path / "a";
  auto second = dir.path / "b";
  fs::create_directories(first);
  fs::create_directories(second);
  auto marker = dir.path / "ran";
  // `$*` records the arguments, so the marker shows which page was asked for.
  write_script(second / "gnome-control-center", "echo \"gnome $*\" > " + marker.string());
  write_script(first / "pavucontrol", "echo pavucontrol > " + marker.string());
  // Not executable: skipped.
  write_file(first / "systemsettings", "#!/bin/sh\n");

  md::DesktopSettingsOpener opener({first, second});
  ASSERT_TRUE(opener.open(md::SettingsPage::Sound).ok());
  EXPECT_TRUE(eventually_equals(marker, "gnome sound\n"));
  // Without this, the marker of the previous run could still be there when the next one is
  // checked.
  fs::remove(marker);
  ASSERT_TRUE(opener.open(md::SettingsPage::Notifications).ok());
  EXPECT_TRUE(eventually_equals(marker, "gnome notifications\n"));

  // With only a mixer, sound opens it; notifications have nothing.
  md::DesktopSettingsOpener mixer_only({first});
  fs::remove(marker);
  ASSERT_TRUE(mixer_only.open(md::SettingsPage::Sound).ok());
  EXPECT_TRUE(eventually_equals(marker, "pavucontrol\n"));
  auto none = mixer_only.open(md::SettingsPage::Notifications);
  ASSERT_FALSE(none.ok());
  EXPECT_EQ(none.code(), "no program found to open the notification settings");
}
