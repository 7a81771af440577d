/*
 * Runs built-in commands by name on a headless program and checks both the answer and what the
 * command leaves behind: shared state, log records, folders or windows. A test builds a Program,
 * sends commands through its call helper, then reads the app's state directly, because a null
 * answer alone does not show what happened. Window checks come after a pump of the app. The quit
 * test differs: it runs a real loop thread and invokes through the app itself.
 */
#include "desktop/builtin_commands.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <limits>

#include "core/log.hpp"
#include "meeting_detect/state.hpp"
#include "shell/headless/headless_app.hpp"
#include "tests/support/program.hpp"

using namespace vantor;
using namespace vantor::desktop;
using shell::Json;
namespace fs = std::filesystem;

namespace {

// Places the data paths under the program's temp folder, so commands that write do not touch the
// user's real data. The arguments stand for the process command line, program name included.
struct Program : vantor::testing::HeadlessProgram {
  explicit Program(std::vector<std::string> args = {"vantor"})
      : HeadlessProgram({.args = std::move(args),
                         .paths =
                             [](const fs::path& temp) {
                               return AppPaths::at(temp / "data" / "com.vantor.desktop");
                             },
                         .wiring = vantor::testing::Wiring::Assembled}) {}
};

}  // namespace

TEST(BuiltinCommands, PlannedEndStoresOnlyUsablePlans) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double started, end;
    bool stored;
  } cases[] = {
      {1000, 2000, true},  {1000, 0, false},       {1000, -5, false},
      {1000, inf, false},  {1000, nan, false},     {nan, 2000, false},
      {-inf, 2000, false}, {1000, 4.9e-324, true},  // subnormal end is accepted
  };
  for (const auto& c : cases) {
    // A fresh program per case, so a plan stored by one case cannot be mistaken for the result of
    // the next.
    Program p;
    // JSON cannot carry NaN or infinity; the body must still refuse them when decoded.
    Json args = {{"startedAtMs", c.started}, {"endMs", c.end}, {"fromSchedule", true}};
    auto r = p.call("set_recording_planned_end", args);
    // Refused plans answer null just like stored ones; only the state tells them apart.
    EXPECT_TRUE(r.json.is_null());
    auto plan = p.app->states().get<meeting_detect::RecordingEndAskState>().snapshot().plan;
    EXPECT_EQ(plan.has_value(), c.stored) << c.started << " " << c.end;
  }
  Program p;
  p.call("set_recording_planned_end", {{"startedAtMs", 1}, {"endMs", 2}, {"fromSchedule", false}});
  // Shares no value with the plan before it, so the checks below would catch an old plan that
  // stayed or a mix of the two.
  p.call("set_recording_planned_end", {{"startedAtMs", 3}, {"endMs", 4}, {"fromSchedule", true}});
  auto plan = p.app->states().get<meeting_detect::RecordingEndAskState>().snapshot().plan;
  ASSERT_TRUE(plan);
  EXPECT_EQ(plan->started_at_ms, 3);
  EXPECT_EQ(plan->end_ms, 4);
  EXPECT_TRUE(plan->from_schedule);
  // Missing fromSchedule: nothing stored even with valid numbers.
  Program q;
  // A missing key is an error, unlike an unusable number, which is dropped silently.
  EXPECT_NE(q.call("set_recording_planned_end", {{"startedAtMs", 1}, {"endMs", 2}}).error, "");
  EXPECT_FALSE(q.app->states().get<meeting_detect::RecordingEndAskState>().snapshot().plan);
}

TEST(BuiltinCommands, LaunchElapsedCountsFromTheLaunchInstant) {
  Program p;
  EXPECT_EQ(p.call("launch_elapsed_ms").json.get<uint64_t>(), 0u);
  p.clock->advance(std::chrono::milliseconds(1500));
  EXPECT_EQ(p.call("launch_elapsed_ms").json.get<uint64_t>(), 1500u);
  // Expects 1501, not 1: reading the elapsed time must not restart the count.
  p.clock->advance(std::chrono::milliseconds(1));
  EXPECT_EQ(p.call("launch_elapsed_ms").json.get<uint64_t>(), 1501u);
}

// The whole argument must match, case included, at any position; even the first argument counts,
// so the program name's slot is not skipped.
TEST(BuiltinCommands, AutostartArgumentIsMatchedExactly) {
  struct Case {
    std::vector<std::string> args;
    bool autostarted;
  } cases[] = {
      {{"vantor"}, false},
      {{"vantor", "--autostarted"}, true},
      {{"--autostarted"}, true},
      {{"vantor", "--Autostarted"}, false},
      {{"vantor", "--autostarted=1"}, false},
      {{"vantor", "vantor://auth", "--autostarted"}, true},
  };
  for (const auto& c : cases) {
    Program p(c.args);
    EXPECT_EQ(p.call("is_autostart_launch").json.get<bool>(), c.autostarted);
  }
}

TEST(BuiltinCommands, RecoveryLineGoesToTheCaptureLog) {
  auto sink = std::make_shared<log::MemorySink>();
  log::install(sink);
  Program p;
  EXPECT_TRUE(
      p.call("log_recording_recovery", {{"message", "reconciled 2 drafts\nnext"}}).json.is_null());
  EXPECT_NE(p.call("log_recording_recovery", Json::object())
                .error.find("missing required key "
                            "message"),
            std::string::npos);
  log::uninstall();
  auto recs = sink->records();
  // One record in total: the call refused for its missing key must log nothing.
  ASSERT_EQ(recs.size(), 1u);
  EXPECT_EQ(recs[0].target, "vantor::capture");
  EXPECT_EQ(recs[0].message, "recording_recovery reconciled 2 drafts\nnext");
}

TEST(BuiltinCommands, RevealRecordingsDirCreatesThenShowsIt) {
  Program p;
  auto dir = p.app->paths().recordings_dir();
  // The folder must be absent at first, or the checks below would not prove that the command made
  // it.
  ASSERT_FALSE(fs::exists(dir));
  EXPECT_TRUE(p.call("reveal_recordings_dir").json.is_null());
  EXPECT_TRUE(fs::is_directory(dir));
  struct stat st {};
  ASSERT_EQ(stat(dir.c_str(), &st), 0);
  // The mask drops the file type bits; what remains must be access for the owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(p.app->revealed_paths().size(), 1u);
  EXPECT_EQ(p.app->revealed_paths()[0], dir);

  // A file where the data folder should be: the folder cannot be made.
  Program q;
  fs::create_directories(q.app->paths().local_data().parent_path());
  // The temporary stream closes at the end of this statement, so the file is on disk before the
  // command runs.
  std::ofstream(q.app->paths().local_data()) << "x";
  EXPECT_EQ(q.call("reveal_recordings_dir").error, "recordings_dir_unavailable");
}

TEST(BuiltinCommands, MeetingOverlayCommands) {
  Program p;
  auto& st = p.app->states().get<meeting_detect::MeetingDetectState>();
  // Sets the flags to true so that the later checks for false prove a command cleared them. It
  // leaves the dismissed flag alone.
  auto seed = [&] {
    st.with([](meeting_detect::MeetingDetect& m) {
      m.detection = meeting_detect::Detection{"Zoom", "zoom", true};
      m.present_rounds = 3;
      m.shown = m.ended = m.ask_mute = true;
    });
    p.app->create_window(shell::window_options("overlay")).value();
  };
  seed();
  EXPECT_FALSE(p.call("get_meeting_detection_enabled").json.get<bool>());
  st.with([](auto& m) { m.enabled = true; });
  EXPECT_TRUE(p.call("get_meeting_detection_enabled").json.get<bool>());

  // Onboarding off: only the flag.
  p.call("set_meeting_detection_onboarding", {{"active", false}});
  p.app->pump();
  auto m = st.snapshot();
  EXPECT_FALSE(m.onboarding);
  EXPECT_TRUE(m.detection.has_value());
  EXPECT_NE(p.app->get_window("overlay"), nullptr);

  // Dismiss keeps the detection and closes the overlay.
  p.call("dismiss_meeting_overlay");
  p.app->pump();
  m = st.snapshot();
  EXPECT_TRUE(m.detection.has_value());
  EXPECT_TRUE(m.dismissed);
  EXPECT_FALSE(m.shown || m.ended || m.ask_mute || m.ended_declined);
  EXPECT_EQ(p.app->get_window("overlay"), nullptr);

  // Onboarding on: detection cleared, overlay hidden.
  seed();
  // The dismissed flag is still true from the step above, so this call has to clear it along with
  // the flags seeded again.
  p.call("set_meeting_detection_onboarding", {{"active", true}});
  p.app->pump();
  m = st.snapshot();
  EXPECT_TRUE(m.onboarding);
  EXPECT_FALSE(m.detection.has_value());
  EXPECT_EQ(m.present_rounds, 0u);
  EXPECT_FALSE(m.dismissed || m.shown || m.ended || m.ask_mute);
  EXPECT_EQ(p.app->get_window("overlay"), nullptr);
}

TEST(BuiltinCommands, QuitAnswersAndThenAsksTheLoopToExit) {
  Program p;
  // Only the commands: setup's threads would outlive this test's app.
  shell::Handlers h;
  h.invoke = [&p](shell::App& a, shell::InvokeRequest r, shell::Responder resp) {
    return p.dispatcher.invoke(a, std::move(r), std::move(resp));
  };
  p.app->set_handlers(h);
  std::vector<int> requested;
  p.app->start_loop_thread([&](shell::App&, shell::RunEvent& ev) {
    if (ev.kind == shell::RunEvent::Kind::ExitRequested) {
      // With -1 as the fallback, an exit request without a code cannot pass for code 0.
      requested.push_back(ev.code.value_or(-1));
      ev.prevent_exit();  // as while a recording finishes
    }
  });
  auto r = p.app->invoke("main", "quit_app", Json::object()).get();
  EXPECT_TRUE(r.json.is_null());
  std::promise<void> drained;
  // The answer can arrive before the loop has handled the exit request. Waiting for a task queued
  // behind it lets the test read the list without racing the loop thread.
  p.app->run_on_main([&] { drained.set_value(); });
  drained.get_future().wait();
  EXPECT_EQ(requested, std::vector<int>{0});
  // The prevented exit must leave no quit code, and the loop is still running, so it has to be
  // stopped by hand while the objects its callbacks refer to are alive.
  EXPECT_FALSE(p.app->quit_code().has_value());
  p.app->stop_loop_thread();
}
