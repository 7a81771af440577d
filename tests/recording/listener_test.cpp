/*
 * Feeds scripted helper events straight into the capture listener and checks the delivered events,
 * hook calls, log lines and recording state that result. The events are queued in advance and the
 * listener runs on the test's own thread, so their order is fixed and no helper process is needed.
 * Where a test depends on a recording in progress, make_running first puts a fake child into the
 * slot. The last two tests drive on_run_event instead, which can hold an exit back while a
 * recording or a postpass is unfinished.
 */
#include "recording/listener.hpp"
#include "fixture.hpp"
#include "recording/exit_deferral.hpp"

using namespace vantor;
using namespace vantor::testing;
using platform::ChildEvent;
using shell::Json;

namespace {

// A helper process that only records what it was sent.
struct RecordingChild : recording::CaptureProcess {
  std::mutex mu;
  std::string written;
  int pid() const override { return 4242; }
  bool write_stdin(const std::string& b) override {
    std::lock_guard lock(mu);
    written += b;
    return true;
  }
  void kill() override {}
};

// Fills the slot directly instead of going through a start. The slot and the test share the child,
// so the test can read what recording control wrote to it.
std::shared_ptr<RecordingChild> make_running(Program& p) {
  auto child = std::make_shared<RecordingChild>();
  p.app->states().get<recording::RecordingState>().with([&](recording::RecordingSlot& s) {
    s.kind = recording::RecordingSlot::Kind::Running;
    s.child = child;
  });
  return child;
}

// The queue is filled and closed before the listener starts, so the listener ends even when a test
// sends no Terminated event, and its results can be checked as soon as this returns.
void feed(Program& p, std::vector<ChildEvent> events, std::optional<std::string> family,
          bool postpass) {
  auto q = std::make_shared<platform::ChildEvents>();
  for (auto& e : events) q->push(e);
  q->close();
  recording::run_capture_listener(*p.app, q, std::move(family), postpass);
}

ChildEvent out(std::string l) {
  return {ChildEvent::Kind::Stdout, std::move(l), std::nullopt};
}
ChildEvent err(std::string l) {
  return {ChildEvent::Kind::Stderr, std::move(l), std::nullopt};
}
// No exit code means the helper was ended by a signal, which shows up as code=signal in the log
// and as TERMINATED -1 in the capture line.
ChildEvent term(std::optional<int> c) {
  return {ChildEvent::Kind::Terminated, {}, c};
}

// Level payloads one window received, in order of delivery.
std::vector<Json> levels(Program& p, const std::string& label = "main") {
  std::vector<Json> v;
  for (const auto& d : p.app->delivered(label))
    if (d.event == "vantor-capture-level") v.push_back(d.payload);
  return v;
}

}  // namespace

TEST(CaptureListener, LevelLines) {
  Program p;
  feed(p,
       {out("LEVEL 0.250"), out("LEVEL abc"), out("  LEVEL 0.5\r"), out("SYSLEVEL 0.125"),
        out("LEVEL nan"), out("LEVEL"), err("LEVEL 0.9"), out("LEVEL 0x1p-2")},
       "recording-1", false);
  // Eight lines give three payloads: 0.25, then 0.5 after the spaces and the carriage return are
  // trimmed, then null for nan, which JSON cannot hold as a number. The word abc, the hex float
  // and the stderr line give none.
  EXPECT_EQ(levels(p), (std::vector<Json>{0.25, 0.5, nullptr}));
  auto calls = p.hooks.snapshot();
  // The hook gets the channel as well: LEVEL arrives as channel 0 and SYSLEVEL as channel 1.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "level 0 0.25"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "level 1 0.125"), 1);
  // Level lines are not capture events; a bare "LEVEL" is not a level line and goes out as is.
  EXPECT_EQ(p.capture_lines(), std::vector<std::string>{"LEVEL"});
}

TEST(CaptureListener, LightWidgetPairsLevels) {
  Program p;
  p.flags["vantor-perf-light-widget"] = true;
  feed(p, {out("LEVEL 0.2"), out("LEVEL 0.1"), out("LEVEL 0.3")}, std::nullopt, false);
  // Two levels make one event, so 0.2 and 0.1 send only 0.2. The expected value is a float because
  // 0.2 as a double would not compare equal; 0.25 and 0.5 above are exact in both types.
  EXPECT_EQ(levels(p), (std::vector<Json>{0.2f}));
  // The unpaired 0.3 waits for the next recording's first level.
  feed(p, {out("LEVEL 0.1")}, std::nullopt, false);
  // The held 0.3 outlives the first listener run, because it is kept with the app and not in the
  // run.
  EXPECT_EQ(levels(p), (std::vector<Json>{0.2f, 0.3f}));
}

TEST(CaptureListener, IdleSurfacesSendsOnlyToVisibleWindows) {
  Program p;
  p.flags["vantor-perf-idle-surfaces"] = true;
  auto hidden = shell::window_options("tray");
  hidden.visible = false;
  p.app->create_window(hidden).value();
  // The loop runs on its own thread while the listener runs on this one, and it is stopped before
  // the checks read the deliveries.
  p.app->start_loop_thread();
  feed(p, {out("LEVEL 0.5")}, std::nullopt, false);
  p.app->stop_loop_thread();
  EXPECT_EQ(levels(p, "main").size(), 1u);
  EXPECT_TRUE(levels(p, "tray").empty());
}

TEST(CaptureListener, RecordingAndStoppedInPostpassMode) {
  Program p;
  make_running(p);
  p.app->states().get<recording::RecordingClientState>().with([](recording::OptClient& c) {
    c = recording::RecordingClient{"c1", "Ann", ""};
  });
  p.flow_enabled = true;
  std::string path = "/r/recording-55.wav";
  feed(p, {out("STATUS recording 123"), out("STATUS stopped " + path)}, "recording-55", true);
  // In postpass mode the helper's stopped line goes out as processing, with the same path, because
  // the recording still has a pass to go through.
  EXPECT_EQ(p.capture_lines(),
            (std::vector<std::string>{"STATUS recording 123", "STATUS processing " + path}));
  auto calls = p.hooks.snapshot();
  // The whole list is compared, so order counts and an extra hook call fails too. The after-stop
  // flow hears of the stop before the draft advances, and the postpass is spawned last.
  std::vector<std::string> expected = {
      "tray true",
      "raise_widget",
      "tray false",
      "after_stop_stopped upload=1 family=recording-55",
      "advance_draft recording-55 " + path + " processing",
      "spawn_postpass " + path,
  };
  EXPECT_EQ(calls, expected);
  int clients = 0;
  for (const auto& d : p.app->delivered("main")) clients += d.event == "vantor-recording-client";
  EXPECT_EQ(clients, 1);
}

TEST(CaptureListener, StoppedWithoutPostpassAndDisabledFlow) {
  Program p;
  make_running(p);
  std::string path = "/r/recording-9.m4a";
  // The second line carries no path. It is still passed on as it came, but the draft advances just
  // once, for the line that names a file.
  feed(p, {out("STATUS stopped " + path), out("STATUS stopped")}, "recording-9", false);
  EXPECT_EQ(p.capture_lines(),
            (std::vector<std::string>{"STATUS stopped " + path, "STATUS stopped"}));
  auto calls = p.hooks.snapshot();
  // The after-stop hook is asked even though its answer here is false.
  EXPECT_TRUE(p.hooks.has("after_stop_stopped upload=0 family=recording-9"));
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "advance_draft recording-9 " + path + " ready"),
            1);
  EXPECT_FALSE(p.hooks.has("spawn_postpass " + path));
}

TEST(CaptureListener, DiskErrorStopsTheRecording) {
  Program p;
  auto child = make_running(p);
  feed(p, {out("ERROR disk_write_failed"), out("ERROR disk_write_failed extra")}, "recording-3",
       false);
  // Two error lines arrive but the child gets a single stop; a repeated one would show up here as
  // "stop\nstop\n".
  EXPECT_EQ(child->written, "stop\n");
  auto logs = p.logs->messages("vantor::capture");
  // Only the first word after ERROR is the code, so the line with extra text logs the same message
  // and the count is two.
  EXPECT_EQ(std::count(logs.begin(), logs.end(),
                       "capture_event status=error code=disk_write_failed family=recording-3"),
            2);
}

TEST(CaptureListener, TerminationClearsTheRecording) {
  Program p;
  make_running(p);
  // The clock and the client get values first, so that finding them null afterwards proves they
  // were cleared.
  recording::reset_recording_clock(*p.app, 5);
  p.app->states().get<recording::RecordingClientState>().with([](recording::OptClient& c) {
    c = recording::RecordingClient{"c", "l", "a"};
  });
  // With the phase reported as live, the helper's end must also reach after_stop_ended.
  recording::capture_link(*p.app).hooks.after_stop_phase_is_live = [] { return true; };
  feed(p, {out("STATUS stopped /r/recording-4.wav"), term(0)}, "recording-4", false);
  EXPECT_FALSE(recording::is_recording(*p.app));
  EXPECT_TRUE(p.call("recording_clock").json.is_null());
  EXPECT_TRUE(p.call("get_recording_client").json.is_null());
  EXPECT_TRUE(p.hooks.has("after_stop_ended"));
  EXPECT_EQ(p.capture_lines().back(), "TERMINATED 0");
  // Exit code 0 after a stopped line is a normal end, so no finalize is attempted.
  EXPECT_FALSE(p.hooks.has("finalize recording-4 " +
                           (p.app->paths().recordings_dir() / "recording-4.wav").string()));
}

TEST(CaptureListener, CrashFinalizeOfAKilledHelper) {
  struct Case {
    bool mic_track;
    // Only its presence matters: the real path depends on the folder of each Program and is filled
    // in inside the loop.
    std::optional<std::string> answer;
    std::string outcome;
  } cases[] = {
      {true, "OUT", "ok"},
      {true, std::nullopt, "failed"},
      {false, std::nullopt, "failed"},
  };
  for (const auto& c : cases) {
    Program p;
    make_running(p);
    auto dir = p.app->paths().recordings_dir();
    fs::create_directories(dir);
    if (c.mic_track) std::ofstream(dir / "recording-8.mic.caf") << "x";
    // An old output is planted to show that it is removed before finalizing. The fake finalizer
    // writes nothing, so on success the file must be gone.
    std::ofstream(dir / "recording-8.wav") << "stale";
    auto wav = (dir / "recording-8.wav").string();
    if (c.answer) p.finalize_answer = wav;
    feed(p, {out("STATUS recording 1"), term(std::nullopt)}, "recording-8", true);
    auto logs = p.logs->messages("vantor::capture");
    EXPECT_NE(std::find(logs.begin(), logs.end(),
                        "sidecar_died code=signal family=recording-8 finalize=" + c.outcome),
              logs.end());
    // Without a microphone track the hook is not even asked, and the outcome is failed straight
    // away.
    EXPECT_EQ(p.hooks.has("finalize recording-8 " + wav), c.mic_track);
    auto events = p.capture_lines();
    EXPECT_EQ(events[1], "TERMINATED -1");
    if (c.outcome == "ok") {
      ASSERT_EQ(events.size(), 3u);
      // A rescued recording is announced after TERMINATED, and as stopped rather than processing,
      // although this run is in postpass mode.
      EXPECT_EQ(events[2], "STATUS stopped " + wav);
      EXPECT_FALSE(fs::exists(wav)) << "the stale output is removed before finalizing";
    } else {
      EXPECT_EQ(events.size(), 2u);
    }
  }
}

TEST(CaptureListener, ExitCodeAfterStoppedEarlyIsNotFinalized) {
  Program p;
  make_running(p);
  feed(p, {out("ERROR stopped_early no audio"), term(2)}, "recording-2", false);
  auto logs = p.logs->messages("vantor::capture");
  // An exit code is logged as its number, here code=2.
  EXPECT_NE(std::find(logs.begin(), logs.end(),
                      "sidecar_died code=2 family=recording-2 "
                      "finalize=failed"),
            logs.end());
  // Searching backwards from position 0 can match only at the start, so this is a prefix test: no
  // line may claim a finished file.
  for (const auto& e : p.capture_lines()) EXPECT_NE(e.rfind("STATUS stopped", 0), 0u) << e;
}

TEST(ExitDeferral, RecordingStopsThenTheListenerExits) {
  Program p;
  auto child = make_running(p);
  std::vector<std::optional<int>> exits;
  p.app->start_loop_thread([&](shell::App& a, shell::RunEvent& ev) {
    recording::on_run_event(a, ev);
    if (ev.kind == shell::RunEvent::Kind::Exit) exits.push_back(ev.code);
  });
  // The watchdog sleeps on the fake clock, so it fires at once: the exit then goes through.
  p.app->request_exit(0);
  while (!p.app->quit_code()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The loop is stopped before the checks, so the run-event handler is no longer at work while
  // they read.
  int code = p.app->stop_loop_thread();
  (void)code;
  EXPECT_EQ(child->written, "stop\n");
  auto events = p.capture_lines();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front(), "STATUS finalizing_on_exit");
  // The exit is requested again after the wait, and the notice must not go out a second time.
  EXPECT_EQ(std::count(events.begin(), events.end(), "STATUS finalizing_on_exit"), 1);
  // The fake clock adds up the time asked for, so a wait of at least 90 seconds is proved without
  // spending it.
  EXPECT_GE(p.clock->slept(), std::chrono::seconds(90));
}

TEST(ExitDeferral, DecisionTable) {
  struct Case {
    bool recording;
    uint64_t in_flight;
    // True when an earlier exit request has already been held back.
    bool pending;
    int code;
    bool prevented;
    // Whether a capture line goes out to the windows.
    bool event;
    bool stop_word;
  } cases[] = {
      {false, 0, false, 0, false, false, false},
      {true, 0, false, 0, true, true, true},
      {true, 0, true, 0, false, false, false},  // a second request goes through
      {false, 1, false, 0, true, true, false},
      {false, 1, false, recording::kRestartExitCode, false, false, false},
      {true, 0, false, recording::kRestartExitCode, false, true, true},
      {true, 3, false, 0, true, true, true},
  };
  // A restart is never held back, yet a running recording still gets its notice and its stop word.
  // A postpass alone holds back a normal exit, but there is no helper to stop.
  for (const auto& c : cases) {
    Program p;
    std::shared_ptr<RecordingChild> child;
    if (c.recording) child = make_running(p);
    recording::capture_link(*p.app).hooks.postpass_in_flight = [n = c.in_flight] { return n; };
    p.app->states().get<recording::PendingExitState>().pending = c.pending;
    shell::RunEvent ev;
    ev.kind = shell::RunEvent::Kind::ExitRequested;
    ev.code = c.code;
    recording::on_run_event(*p.app, ev);
    EXPECT_EQ(ev.exit_prevented, c.prevented) << c.recording << c.in_flight << c.pending << c.code;
    EXPECT_EQ(!p.capture_lines().empty(), c.event);
    if (child) {
      EXPECT_EQ(child->written == "stop\n", c.stop_word);
    }
    p.app->pump();
  }
}
