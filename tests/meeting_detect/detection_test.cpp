/*
 * Checks, mostly in tables, how microphone and camera use is turned into a call source. Consent
 * entries are first reduced to the lower-case names of apps still in use, those names are matched
 * against the known meeting apps, and the scanner then picks one source, reading the camera only
 * where that decides. The call check uses the same scanner but leaves mutes out. Read counts are
 * checked next to the results, since a needless read would not show in the answer.
 */
#include <gtest/gtest.h>

#include "fixture.hpp"
#include "meeting_detect/meeting_apps.hpp"

using md::ConsentEntry;
using md::RunningProcess;

// The whole name has to match, case included: "Zoom.exe" and a name with a trailing space find no
// row. Callers therefore pass lower-case names, as the consent scan produces when it turns
// Zoom.exe into zoom.exe.
TEST(MeetingApps, MatchIsExactAndLinuxNamesShareKeys) {
  struct Case {
    const char* name;
    const char* key;  // nullptr: no row
    bool dedicated;
  } cases[] = {
      {"zoom.exe", "zoom", true},         {"zoom", "zoom", true},
      {"msteams", "teams", true},         {"teams-for-linux", "teams", true},
      {"ciscocollabhost", "webex", true}, {"chrome", "chrome", false},
      {"firefox-esr", "firefox", false},  {"vivaldi-bin", "browser-generic", false},
      {"discord", "discord", false},      {"Zoom.exe", nullptr, false},
      {"zoom.exe ", nullptr, false},      {"obs", nullptr, false},
  };
  for (const auto& c : cases) {
    auto app = md::match_meeting_app(c.name);
    if (!c.key) {
      EXPECT_FALSE(app) << c.name;
      continue;
    }
    // ASSERT rather than EXPECT, because app is dereferenced next; a missing row ends the test
    // here and the later cases do not run.
    ASSERT_TRUE(app) << c.name;
    EXPECT_EQ(app->key, c.key) << c.name;
    EXPECT_EQ(app->dedicated, c.dedicated) << c.name;
  }
}

// A known app can lack a label: chrome and discord have rows in the match table but get none here,
// so callers must handle the empty result.
TEST(MeetingApps, LabelsOnlyForDedicatedKeys) {
  std::pair<const char*, const char*> cases[] = {
      {"zoom", "Zoom"},
      {"teams", "Microsoft Teams"},
      {"facetime", "FaceTime"},
      {"webex", "Webex"},
      {"skype", "Skype"},
      {"google-meet", "Google Meet"},
      {"whereby", "Whereby"},
      {"yandex-telemost", "Yandex Telemost"},
      {"chrome", nullptr},
      {"discord", nullptr},
      {"browser-generic", nullptr},
      {"Zoom", nullptr},
      {"", nullptr},
  };
  for (auto [key, label] : cases) {
    auto got = md::meeting_source_label(key);
    if (label)
      EXPECT_EQ(got.value_or("<none>"), label) << key;
    else
      EXPECT_FALSE(got) << key;
  }
}

TEST(ConsentScan, InUseEntriesAndLiveness) {
  struct Case {
    const char* what;
    // An entry holds a name, whether it is packaged, a start and a stop. It is in use when the
    // start is above 0 and the stop is exactly 0, both readable: 5 and 6 has stopped, 0 and 0
    // never started.
    std::optional<std::vector<ConsentEntry>> entries;
    // Without a list, each program entry in use counts; with one, a program whose name is not on
    // it is dropped. Packaged entries are not checked against it.
    std::optional<std::vector<RunningProcess>> procs;
    // Order matters in the comparison: packaged names come first even if stored later, and a
    // program with two entries in use is listed twice.
    std::vector<std::string> expected;
  } cases[] = {
      {"missing store", std::nullopt, std::vector<RunningProcess>{}, {}},
      {"packaged name cut at _ and lowered",
       std::vector<ConsentEntry>{{"MSTeams_8wekyb3d8bbwe", true, 5, 0}},
       std::vector<RunningProcess>{},
       {"msteams"}},
      {"program path with # separators",
       std::vector<ConsentEntry>{{"C:#Users#a#AppData#Roaming#Zoom#bin#Zoom.exe", false, 10, 0}},
       std::vector<RunningProcess>{{"Zoom.exe", 9}},
       {"zoom.exe"}},
      {"stopped, never started, unreadable",
       std::vector<ConsentEntry>{{"a", true, 5, 6},
                                 {"b", true, 0, 0},
                                 {"c", true, std::nullopt, 0},
                                 {"d", true, 5, std::nullopt}},
       std::vector<RunningProcess>{},
       {}},
      {"NonPackaged folder in any case is not a package",
       std::vector<ConsentEntry>{{"nonpackaged", true, 5, 0}, {"NONPACKAGED", true, 5, 0}},
       std::vector<RunningProcess>{},
       {}},
      {"exited program is dropped",
       std::vector<ConsentEntry>{{"zoom", false, 10, 0}},
       std::vector<RunningProcess>{{"chrome", 1}},
       {}},
      {"stale entry from an earlier run",
       std::vector<ConsentEntry>{{"zoom", false, 10, 0}},
       std::vector<RunningProcess>{{"zoom", 11}, {"zoom", 20}},
       {}},
      {"oldest instance decides",
       std::vector<ConsentEntry>{{"chrome", false, 10, 0}},
       std::vector<RunningProcess>{{"chrome", 30}, {"chrome", 10}},
       {"chrome"}},
      {"unreadable start counts as 0",
       std::vector<ConsentEntry>{{"zoom", false, 1, 0}},
       std::vector<RunningProcess>{{"zoom", std::nullopt}, {"zoom", 50}},
       {"zoom"}},
      {"no process list: every program counts",
       std::vector<ConsentEntry>{{"zoom", false, 10, 0}, {"MSTeams_x", true, 3, 0}},
       std::nullopt,
       {"msteams", "zoom"}},
      {"packaged first, duplicates kept",
       std::vector<ConsentEntry>{
           {"chrome", false, 10, 0}, {"MSTeams_x", true, 3, 0}, {"chrome", false, 12, 0}},
       std::vector<RunningProcess>{{"chrome", 2}},
       {"msteams", "chrome", "chrome"}},
  };
  // A program counts if its oldest process started no later than the entry. For an entry started
  // at 10, processes from 30 and 10 give 10 and it stays, while 11 and 20 give 11 and it is
  // dropped as stale. An unreadable start becomes 0, so it passes for an entry started at 1.
  for (const auto& c : cases) {
    md::FixtureConsentStore store;
    store.set_entries(md::kMicrophone, c.entries);
    store.set_processes(c.procs);
    EXPECT_EQ(md::in_use_consent_apps(store, md::kMicrophone), c.expected) << c.what;
  }
  // The process list is read only when a program entry is in use.
  md::FixtureConsentStore store;
  store.set_entries(md::kMicrophone, std::vector<ConsentEntry>{{"MSTeams_x", true, 3, 0}});
  md::in_use_consent_apps(store, md::kMicrophone);
  EXPECT_EQ(store.process_reads(), 0);
}

TEST(DetectionPass, SourcesAndSummaries) {
  struct Case {
    const char* what;
    std::vector<std::string> mic;
    bool camera;
    // Mutes hold keys, not process names: "teams" silences teams-for-linux.
    std::set<std::string> muted;
    const char* key;  // nullptr: no source
    std::string summary;
    // The camera is read only when an unmuted app that is not dedicated is left and no unmuted
    // dedicated one is there. Otherwise the summary says unread, which is not the same as off.
    int webcam_reads;
  } cases[] = {
      {"dedicated app without a webcam read",
       {"zoom.exe"},
       true,
       {},
       "zoom",
       "mic=[zoom.exe] camera=unread call=zoom",
       0},
      {"browser, camera off",
       {"chrome.exe"},
       false,
       {},
       nullptr,
       "mic=[chrome.exe] camera=off call=none",
       1},
      {"browser, camera on",
       {"chrome.exe"},
       true,
       {},
       "chrome",
       "mic=[chrome.exe] camera=on call=chrome",
       1},
      {"dedicated wins over an earlier browser",
       {"chrome", "zoom"},
       false,
       {},
       "zoom",
       "mic=[chrome,zoom] camera=unread call=zoom",
       0},
      {"teams muted: zoom",
       {"teams-for-linux", "zoom"},
       false,
       {"teams"},
       "zoom",
       "mic=[teams-for-linux,zoom] camera=unread call=zoom",
       0},
      {"both muted",
       {"teams-for-linux", "zoom"},
       true,
       {"teams", "zoom"},
       nullptr,
       "mic=[teams-for-linux,zoom] camera=unread call=none",
       0},
      {"unknown app alone", {"obs"}, true, {}, nullptr, "mic=[obs] camera=unread call=none", 0},
      {"unknown app listed, browser counts",
       {"obs", "firefox"},
       true,
       {},
       "firefox",
       "mic=[obs,firefox] camera=on call=firefox",
       1},
      {"muted browser leaves the other",
       {"chrome", "discord"},
       true,
       {"chrome"},
       "discord",
       "mic=[chrome,discord] camera=on call=discord",
       1},
      {"nothing", {}, true, {}, nullptr, "mic=[] camera=unread call=none", 0},
  };
  for (const auto& c : cases) {
    Program p;
    p.mic(c.mic);
    p.camera(c.camera);
    auto& scanner = md::meeting_scanner(*p.app);
    // A single scan already names chrome when the camera is on. The rule of two passes in a row
    // belongs to the loop, not to the scanner.
    auto got = scanner.detect(c.muted);
    if (c.key) {
      ASSERT_TRUE(got) << c.what;
      EXPECT_EQ(got->key, c.key) << c.what;
    } else {
      EXPECT_FALSE(got) << c.what;
    }
    EXPECT_EQ(scanner.last_summary(), c.summary) << c.what;
    EXPECT_EQ(p.store->reads(md::kWebcam), c.webcam_reads) << c.what;
  }
}

TEST(DetectionPass, CallActiveIgnoresMutesAndFailsSafe) {
  Program p;
  p.mic({"zoom"});
  p.meeting().with([](md::MeetingDetect& m) { m.muted = {"zoom"}; });
  EXPECT_TRUE(md::is_call_active(*p.app));
  // In a detection pass the same mute would log call=none; call=zoom shows that this scan ran
  // without the mutes.
  EXPECT_EQ(md::meeting_scanner(*p.app).last_summary(), "mic=[zoom] camera=unread call=zoom");
  p.mic({"chrome"});
  p.camera(false);
  EXPECT_FALSE(md::is_call_active(*p.app));
  p.store->set_entries(md::kMicrophone, std::nullopt);
  EXPECT_FALSE(md::is_call_active(*p.app));

  // A store that throws mid-pass answers false.
  struct Throwing : md::ConsentStore {
    // Throws when the scan asks for entries, so the exception starts inside the pass and the
    // scanner itself has to turn it into false.
    std::optional<std::vector<md::ConsentEntry>> entries(const std::string&) override {
      throw std::runtime_error("boom");
    }
    std::optional<std::vector<md::RunningProcess>> processes() override { return {}; }
  };
  md::MeetingScanner scanner(std::make_shared<Throwing>());
  EXPECT_FALSE(scanner.is_call_active());
}
