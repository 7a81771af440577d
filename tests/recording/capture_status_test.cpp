/*
 * Drives the handling of one line of capture output two ways: as a log record, caught by a memory
 * sink, and as an event delivered to the main window. A third table checks how a family name is
 * read from a path, which the log rows also depend on when a line carries a path. The tables fix
 * the matching rules by pairing accepted lines with near misses.
 */
#include "fixture.hpp"
#include "recording/capture_status.hpp"
#include "recording/family.hpp"

using namespace vantor;
using namespace vantor::testing;

// A family found in the line's own path wins over the one passed in: recording-3.wav with
// recording-1 passed logs recording-3. A path without a family, such as other.wav, falls back to
// the passed one, and with neither the record says unknown. Status words match whole, so
// "recording 17" logs but "recordings" does not. "ERROR" followed by blanks logs code=unknown,
// while a bare "ERROR" logs nothing.
TEST(CaptureStatus, LogTable) {
  struct Case {
    std::string line;
    std::optional<std::string> family;
    std::string record;  // "" for no record
    // Not compared in rows that expect no record.
    log::Level level;
  } cases[] = {
      {"STATUS paused", "recording-1", "capture_event status=paused family=recording-1",
       log::Level::Info},
      {"STATUS paused", std::nullopt, "capture_event status=paused family=unknown",
       log::Level::Info},
      {"STATUS resumed", "recording-1", "capture_event status=resumed family=recording-1",
       log::Level::Info},
      {"STATUS recording", "recording-1", "capture_event status=recording family=recording-1",
       log::Level::Info},
      {"STATUS recording 17", "recording-1", "capture_event status=recording family=recording-1",
       log::Level::Info},
      {"STATUS stopped /x/recording-9.wav", std::nullopt,
       "capture_event status=stopped family=recording-9", log::Level::Info},
      {"STATUS stopped /x/other.wav", "recording-1",
       "capture_event status=stopped family=recording-1", log::Level::Info},
      {"STATUS stopped /x/other.wav", std::nullopt, "capture_event status=stopped family=unknown",
       log::Level::Info},
      {"STATUS processing /x/recording-3.wav", "recording-1",
       "capture_event status=processing family=recording-3", log::Level::Info},
      {"ERROR start_failed could not create a temp track", "recording-1",
       "capture_event status=error code=start_failed family=recording-1", log::Level::Error},
      {"ERROR   ", std::nullopt, "capture_event status=error code=unknown family=unknown",
       log::Level::Error},
      {"TERMINATED -1", std::nullopt, "capture_event status=terminated code=-1 family=unknown",
       log::Level::Warn},
      {"ERROR", "recording-1", "", log::Level::Info},
      {"TERMINATED", "recording-1", "", log::Level::Info},
      {"STATUS stopped", "recording-1", "", log::Level::Info},
      {"STATUS recordings", "recording-1", "", log::Level::Info},
      {"STATUS finalizing_on_exit", "recording-1", "", log::Level::Info},
      {"WARN mic_silent", "recording-1", "", log::Level::Info},
      {"STATUS postpass_aec_pct 40", "recording-1", "", log::Level::Info},
  };
  for (const auto& c : cases) {
    // A fresh sink for each row keeps the record count below to that row's line alone.
    auto sink = std::make_shared<log::MemorySink>();
    log::install(sink);
    recording::handle_capture_status_line(c.line, c.family);
    // Taken out before the assertions, since a failing ASSERT returns from the test and would
    // leave the sink installed.
    log::uninstall();
    auto recs = sink->records();
    if (c.record.empty()) {
      EXPECT_TRUE(recs.empty()) << c.line;
      continue;
    }
    ASSERT_EQ(recs.size(), 1u) << c.line;
    EXPECT_EQ(recs[0].message, c.record);
    EXPECT_EQ(recs[0].level, c.level) << c.line;
    EXPECT_EQ(recs[0].target, "vantor::capture");
  }
}

TEST(CaptureStatus, EventPayloadIsTheLineAsJsonString) {
  Program p;
  // Holds both a quote and a backslash, so the payload matches only if each is escaped exactly
  // once.
  std::string line = "ERROR args unknown argument \"--x\\y\"";
  recording::publish_capture_status(*p.app, line, std::nullopt);
  auto d = p.app->delivered("main");
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].event, "vantor-capture-event");
  EXPECT_EQ(d[0].payload.dump(), "\"ERROR args unknown argument \\\"--x\\\\y\\\"\"");
}

// Only the last path component counts, so /recording-5/x.wav has no family. The digits stay text,
// keeping the zeros of recording-0017, and the prefix is case-sensitive.
TEST(RecordingFamily, Table) {
  struct Case {
    std::string path;
    std::optional<std::string> family;
  } cases[] = {
      {"/a/recording-17.wav", "recording-17"},  {"recording-17.mic.caf", "recording-17"},
      {"recording-17.wav.tmp", "recording-17"}, {"recording-17", "recording-17"},
      {"recording-0017.wav", "recording-0017"}, {"recording-.wav", std::nullopt},
      {"recording-x1.wav", std::nullopt},       {"Recording-1.wav", std::nullopt},
      {"recordings", std::nullopt},             {"/recording-5/..", std::nullopt},
      {"/recording-5/x.wav", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(recording::recording_family(c.path), c.family) << c.path;
}
