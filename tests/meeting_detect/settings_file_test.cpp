/*
 * Checks the meeting settings file: reading it, filling the running state from it, its exact text,
 * and the order of competing writes. Loading is forgiving, as a bad member falls back to its
 * default and broken JSON to all defaults. Writes run on other threads and carry sequence numbers,
 * so an older state never replaces a newer one in the same file. Most tests run a whole `Program`,
 * while the text tests call the functions directly.
 */
#include "meeting_detect/settings_file.hpp"

#include <gtest/gtest.h>

#include "fixture.hpp"
#include "settings/settings_writer.hpp"
#include "tests/support/held_threads.hpp"

using md::MeetingSettings;

TEST(MeetingSettingsFile, LoadTable) {
  struct Case {
    const char* what;
    std::optional<std::string> file;  // none: no file
    MeetingSettings expected;
  } cases[] = {
      {"no file", std::nullopt, {true, {}, {}}},
      {"only enabled", R"({"enabled":false})", {false, {}, {}}},
      {"muted filtered, sorted, once",
       R"({"mutedSources": ["teams", "chrome", "teams", 5, "zoom"]})",
       {true, {"teams", "zoom"}, {}}},
      {"counts: whole numbers in range with a label",
       R"({"dismissCounts": {"zoom": 3, "teams": -1, "webex": 2.5, "edge": 4, "skype": 4294967296,
           "facetime": 1e3, "whereby": 2.0, "google-meet": "2", "yandex-telemost": null}})",
       {true, {}, {{"zoom", 3}}}},
      {"largest count",
       R"({"dismissCounts":{"skype":4294967295,"webex":0}})",
       {true, {}, {{"skype", 4294967295u}, {"webex", 0}}}},
      {"top-level array", R"([{"enabled":false}])", {true, {}, {}}},
      {"not JSON", "enabled=false", {true, {}, {}}},
      {"trailing garbage", R"({"enabled":false} x)", {true, {}, {}}},
      {"empty", "", {true, {}, {}}},
      {"wrong member types",
       R"({"enabled":"no","mutedSources":"zoom","dismissCounts":[1]})",
       {true, {}, {}}},
      {"other members ignored, white space allowed",
       " {\"x\":1,\n\"enabled\": false, \"mutedSources\":[\"webex\"]}\n",
       {false, {"webex"}, {}}},
  };
  for (const auto& c : cases) {
    // A new program, and so a new data folder, for each case, or the file of one case would be
    // there for the next.
    Program p;
    if (c.file) write_file(p.settings_file(), *c.file);
    EXPECT_EQ(md::load_meeting_settings(*p.app), c.expected) << c.what;
  }
  // No local data folder: defaults.
  vantor::shell::HeadlessApp bare({"vantor"}, vantor::AppPaths::at(""));
  // An empty base folder gives no path at all, and loading then has to cope without one.
  EXPECT_FALSE(md::meeting_settings_path(bare));
  EXPECT_EQ(md::load_meeting_settings(bare), (MeetingSettings{true, {}, {}}));
}

TEST(MeetingSettingsFile, StartUpFillReplacesTheStoredFields) {
  Program p;
  write_file(p.settings_file(),
             R"({"dismissCounts":{"zoom":2},"enabled":false,"mutedSources":["teams"]})");
  // Different values are put in memory first, so a load that merged instead of replacing would
  // leave `webex` and `skype` behind.
  p.meeting().with([](md::MeetingDetect& m) {
    m.muted = {"webex"};
    m.dismissals = {{"skype", 9}};
  });
  md::apply_loaded_settings(*p.app);
  auto m = p.snapshot();
  EXPECT_FALSE(m.enabled);
  EXPECT_EQ(m.muted, std::set<std::string>{"teams"});
  EXPECT_EQ(m.dismissals, (std::map<std::string, uint32_t>{{"zoom", 2}}));
  // A fresh installation starts with detection on.
  Program q;
  md::apply_loaded_settings(*q.app);
  EXPECT_TRUE(q.call("get_meeting_detection_enabled").get<bool>());
  // Loading the defaults does not write them out. The file appears with the first change.
  EXPECT_FALSE(fs::exists(q.settings_file()));
}

// Keys and sources come out in alphabetical order and without spaces, whatever order they were
// added in.
TEST(MeetingSettingsFile, ExactBytes) {
  md::MeetingDetect m;
  m.enabled = true;
  m.muted = {"teams"};
  m.dismissals = {{"zoom", 2}};
  EXPECT_EQ(md::meeting_settings_text(m),
            R"({"dismissCounts":{"zoom":2},"enabled":true,"mutedSources":["teams"]})");
  // A new `MeetingDetect` has detection off. The default of on comes from loading, not from the
  // type.
  md::MeetingDetect empty;
  EXPECT_EQ(md::meeting_settings_text(empty),
            R"({"dismissCounts":{},"enabled":false,"mutedSources":[]})");
  m.muted = {"zoom", "teams", "google-meet"};
  m.dismissals = {{"zoom", 4294967295u}, {"facetime", 1}};
  EXPECT_EQ(md::meeting_settings_text(m),
            R"({"dismissCounts":{"facetime":1,"zoom":4294967295},"enabled":true,)"
            R"("mutedSources":["google-meet","teams","zoom"]})");
  // What is saved loads back the same.
  auto back = md::parse_meeting_settings(md::meeting_settings_text(m));
  EXPECT_EQ(back.muted_sources, m.muted);
  EXPECT_EQ(back.dismiss_counts, m.dismissals);
}

TEST(MeetingSettingsFile, SavedFileHasNoTemporaryLeftAndIsPrivate) {
  Program p;
  p.meeting().with([&](md::MeetingDetect& m) {
    m.enabled = true;
    // Saved inside the same `with` call that made the change, so the text is made from exactly
    // that state.
    md::save_meeting_settings(*p.app, m);
  });
  ASSERT_TRUE(eventually_equals(p.settings_file(),
                                R"({"dismissCounts":{},"enabled":true,"mutedSources":[]})"));
  EXPECT_FALSE(fs::exists(p.settings_file().string() + ".tmp"));
  auto perms = fs::status(p.settings_file()).permissions();
  // Masks out the owner's bits: group and others must have no access whatever.
  EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
}

// Sequence numbers are taken when a change is made, not when it is written, so they keep the order
// of the changes even if the threads finish in another one.
TEST(MeetingSettingsFile, WritersFinishingOutOfOrderLeaveTheNewest) {
  TempDir dir;
  vantor::settings::SettingsWriter writer;
  auto path = dir.path / "meeting-detection.json";
  auto first = writer.next_seq();
  auto second = writer.next_seq();
  auto other = writer.next_seq();
  // The later content reaches the lock first; the earlier one then writes nothing.
  EXPECT_TRUE(writer.write_settings_file({path, "new", second}));
  EXPECT_FALSE(writer.write_settings_file({path, "old", first}));
  EXPECT_EQ(read_file(path), "new");
  // Another file is not held up by them.
  EXPECT_TRUE(writer.write_settings_file({dir.path / "theme.json", "t", first}));
  EXPECT_TRUE(writer.write_settings_file({path, "newest", other}));
  EXPECT_EQ(read_file(path), "newest");

  // Many changes in quick succession through the commands, their writes finishing newest first:
  // the file ends with the last one and no older one lands after it.
  vantor::testing::HeldThreads writes;
  Program p(writes.spawner());
  // Changed directly in memory, which queues no write and so does not count among the 41 below.
  p.meeting().with([](md::MeetingDetect& m) { m.muted = {"zoom"}; });
  // The value alternates, so each call is a real change and queues a write. The last one, i = 39,
  // turns detection off.
  for (int i = 0; i < 40; ++i) p.call("set_meeting_detection_enabled", {{"enabled", i % 2 == 0}});
  p.call("unmute_meeting_source", {{"key", "zoom"}});
  EXPECT_EQ(writes.held(), 41u);
  // The unmute write lands first and holds the final state. The 40 older ones then find a newer
  // number and leave the file alone.
  writes.run_newest_first();
  EXPECT_EQ(read_file(p.settings_file()),
            R"({"dismissCounts":{},"enabled":false,"mutedSources":[]})");
}
