/*
 * Runs the recording commands as the main window would call them, mostly against a fake helper
 * process that follows a script. A command writes words to the helper's stdin, and the lines the
 * helper prints come back through the listener as capture lines, hook calls and state changes. The
 * slot turns idle only once the helper's end has been seen, so tests that start a recording wait
 * for that before they finish. Time comes from a fake clock, which makes family names and clock
 * values exact.
 */
#include <future>

#include "fixture.hpp"
#include "recording/start.hpp"

using namespace vantor;
using namespace vantor::testing;
using recording::choose_mode;
using shell::Json;

TEST(RecordingStart, ModeTable) {
  struct Case {
    std::optional<std::string> mode;
    bool fused;
    std::string ext;
    std::vector<std::string> options;
    bool postpass;
  } cases[] = {
      {"aec3", false, "wav", {"--wav"}, true},
      {"wav", false, "wav", {"--wav"}, false},
      {"aec", false, "m4a", {"--voice-processing"}, false},
      {"mic-only", false, "m4a", {"--mic-only"}, false},
      {"system-only", false, "m4a", {"--system-only"}, false},
      {std::nullopt, false, "m4a", {}, false},
      {"AEC3", false, "m4a", {}, false},
      {"", false, "m4a", {}, false},
      {"aec3", true, "wav", {"--wav", "--fused-drift"}, true},
      {std::nullopt, true, "m4a", {"--fused-drift"}, false},
  };
  // Mode names match exactly, so "AEC3" and the empty string get the same default as no mode: m4a
  // with no options. The fused flag only appends --fused-drift; aec3 keeps its wav extension and
  // its postpass.
  for (const auto& c : cases) {
    auto m = choose_mode(c.mode, c.fused);
    EXPECT_EQ(m.extension, c.ext) << c.mode.value_or("<none>");
    EXPECT_EQ(m.options, c.options) << c.mode.value_or("<none>");
    EXPECT_EQ(m.postpass, c.postpass) << c.mode.value_or("<none>");
  }
}

TEST(RecordingStart, StartRecordStopThroughTheHelper) {
  // The helper blocks at "wait stop" until that word arrives on its stdin, and $OUT becomes the
  // path it was given with --out.
  Program p(
      "out STATUS starting\nout STATUS recording 42\nwait stop\nout STATUS stopped $OUT\nexit 0\n");
  Json client = {{"id", "c7"}, {"label", "Ann"}, {"avatar", ""}};
  auto r = p.call("start_recording", {{"mode", "wav"}, {"client", client}});
  ASSERT_FALSE(r.is_error()) << r.error;
  std::string path = r.json.get<std::string>();
  // The family number is the start time in milliseconds. The fake clock stands still, so the same
  // value can be read again here.
  auto expected_name = "recording-" + std::to_string(p.clock->unix_ms()) + ".wav";
  EXPECT_EQ(fs::path(path).filename().string(), expected_name);
  EXPECT_EQ(fs::path(path).parent_path(), p.app->paths().recordings_dir());
  auto clock = p.call("recording_clock").json;
  // Compared as text, which also fixes the key order and the times being doubles, hence the ".0".
  EXPECT_EQ(clock.dump(), "{\"startedAtMs\":" + std::to_string(p.clock->unix_ms()) +
                              ".0,\"paused\":false,\"pausedAtMs\":null,\"pausedTotalMs\":0.0}");
  EXPECT_EQ(p.call("get_recording_client").json, client);
  EXPECT_TRUE(p.hooks.has("begin_draft " + path + " client=c7"));
  EXPECT_TRUE(p.hooks.has("show_widget main=yes"));  // the session ran on the main thread
  EXPECT_TRUE(p.hooks.has("after_stop_started"));

  EXPECT_TRUE(p.call("stop_recording").json.is_null());
  p.wait_idle();
  // The helper logs its arguments, so this pins the output path first and the mode's option after
  // it.
  EXPECT_NE(p.helper_log().find("argv --out " + path + " --wav\n"), std::string::npos);
  EXPECT_NE(p.helper_log().find("stdin stop\n"), std::string::npos);
  auto family = "recording-" + std::to_string(p.clock->unix_ms());
  EXPECT_TRUE(p.hooks.has("advance_draft " + family + " " + path + " ready"));
  // The full list in order: the stopped line has to come before the helper's end.
  EXPECT_EQ(p.capture_lines(),
            (std::vector<std::string>{"STATUS starting", "STATUS recording 42",
                                      "STATUS stopped " + path, "TERMINATED 0"}));
  EXPECT_TRUE(p.call("recording_clock").json.is_null());
  EXPECT_TRUE(p.call("get_recording_client").json.is_null());
  EXPECT_FALSE(recording::is_recording(*p.app));
  auto logs = p.logs->messages("vantor::capture");
  EXPECT_NE(std::find(logs.begin(), logs.end(), "capture_event status=start family=" + family),
            logs.end());
  EXPECT_NE(std::find(logs.begin(), logs.end(), "capture_event status=ready family=" + family),
            logs.end());
}

TEST(RecordingStart, TwoConcurrentStartsGiveOneAlreadyRecording) {
  Program p("wait stop\nexit 0\n");
  p.flags["vantor-perf-async-start"] = true;  // both sessions run on pool threads at once
  auto a = p.app->invoke("main", "start_recording", Json::object());
  auto b = p.app->invoke("main", "start_recording", Json::object());
  p.app->pump();
  auto ra = a.get(), rb = b.get();
  // Either call may win the slot, so only the numbers of refused and started calls are checked,
  // not which is which.
  int refused = (ra.error == "already_recording") + (rb.error == "already_recording");
  int started = !ra.is_error() + !rb.is_error();
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(started, 1);
  p.call("stop_recording");
  p.wait_idle();
}

TEST(RecordingStart, StopDuringStartReachesTheHelper) {
  Program p("wait stop\nexit 0\n");
  // The fused-drift flag is read between the claim and the spawn: a stop arriving then.
  recording::capture_link(*p.app).hooks.perf_flag = [&](std::string_view f) {
    if (f == "vantor-perf-postpass-fused") {
      EXPECT_TRUE(recording::write_capture_stdin(*p.app, "pause\n").ok());  // dropped
      // There is no child to write to yet, so the stop is kept and delivered once the helper runs.
      // No other stop is sent in this test; if this one were lost, the helper would stay at "wait
      // stop".
      EXPECT_TRUE(recording::write_capture_stdin(*p.app, "stop\n").ok());
    }
    return false;
  };
  auto r = p.call("start_recording", {{"mode", "aec3"}});
  ASSERT_FALSE(r.is_error()) << r.error;
  p.wait_idle();
  auto log = p.helper_log();
  EXPECT_NE(log.find("stdin stop\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("stdin pause"), std::string::npos) << log;
}

TEST(RecordingStart, SpawnFailureLeavesTheSlotIdleAndANewStartWorks) {
  Program p("wait stop\nexit 0\n");
  shell::AppConfig broken;
  // Building again with a path that does not exist makes the next spawn fail.
  broken.sidecar = p.dir.path / "no-such-helper";
  (void)p.app->build(broken);
  Json client = {{"id", "c1"}, {"label", "L"}, {"avatar", "a"}};
  auto r = p.call("start_recording", {{"client", client}});
  ASSERT_TRUE(r.is_error());
  // Error 2 is ENOENT, and its system text reaches the caller unchanged.
  EXPECT_EQ(r.error, "No such file or directory (os error 2)");
  EXPECT_FALSE(recording::is_recording(*p.app));
  // A failed start keeps the chosen client, unlike the end of a recording, which clears it.
  EXPECT_EQ(p.call("get_recording_client").json, client);
  EXPECT_TRUE(p.call("recording_clock").json.is_null());

  shell::AppConfig fixed;
  fixed.sidecar = FAKE_CAPTURE;
  (void)p.app->build(fixed);
  auto again = p.call("start_recording", Json::object());
  ASSERT_FALSE(again.is_error()) << again.error;
  // The start can only succeed if the failed one gave up its claim on the slot.
  EXPECT_TRUE(recording::is_recording(*p.app));
  p.call("stop_recording");
  p.wait_idle();
}

TEST(RecordingStart, RefusedWhileReflecting) {
  Program p;
  recording::capture_link(*p.app).hooks.after_stop_reflecting = [] { return true; };
  EXPECT_EQ(p.call("start_recording", Json::object()).error, "dictation_in_progress");
  // The refusal comes before any work on disk, so the recordings folder is not even created.
  EXPECT_FALSE(fs::exists(p.app->paths().recordings_dir()));
}

TEST(RecordingControl, ClockFollowsTheWordsWritten) {
  Program p("wait stop\nexit 0\n");
  // Without a recording: null, nothing written.
  EXPECT_TRUE(p.call("pause_recording").json.is_null());
  EXPECT_TRUE(p.call("recording_clock").json.is_null());
  ASSERT_FALSE(p.call("start_recording", Json::object()).is_error());
  double start = static_cast<double>(p.clock->unix_ms());
  p.clock->advance(std::chrono::seconds(10));
  p.call("pause_recording");
  p.clock->advance(std::chrono::seconds(5));
  p.call("pause_recording");  // the first pause time stays
  auto c = p.call("recording_clock").json;
  EXPECT_TRUE(c["paused"].get<bool>());
  // The second pause, at 15 s, does not move the mark: it stays at 10 s after the start.
  EXPECT_EQ(c["pausedAtMs"].get<double>(), start + 10'000);
  p.clock->advance(std::chrono::seconds(3));
  p.call("resume_recording");
  c = p.call("recording_clock").json;
  EXPECT_FALSE(c["paused"].get<bool>());
  EXPECT_TRUE(c["pausedAtMs"].is_null());
  // Paused at 10 s and resumed at 18 s, which adds 8 s, or 8000 ms. Counting from the second pause
  // would give only 3000.
  EXPECT_EQ(c["pausedTotalMs"].get<double>(), 8'000);
  p.call("resume_recording");  // not paused: unchanged
  EXPECT_EQ(p.call("recording_clock").json["pausedTotalMs"].get<double>(), 8'000);
  // A wall clock set back during a pause adds nothing.
  p.call("pause_recording");
  p.clock->set_unix_ms(p.clock->unix_ms() - 60'000);
  p.call("resume_recording");
  // The resume now lies 60 s before the pause, and the negative span counts as zero instead of
  // shrinking the total.
  EXPECT_EQ(p.call("recording_clock").json["pausedTotalMs"].get<double>(), 8'000);
  EXPECT_EQ(p.call("recording_clock").json["startedAtMs"].get<double>(), start);
  p.call("stop_recording");
  p.wait_idle();
  auto log = p.helper_log();
  // Each word goes to the helper even when the clock ignores it, so the repeated pause and resume
  // both appear in its log.
  EXPECT_NE(log.find("stdin pause\nstdin pause\nstdin resume\nstdin resume\nstdin pause\nstdin "
                     "resume\nstdin stop\n"),
            std::string::npos)
      << log;
}

TEST(RecordingControl, ClientCommandsEmitTheClient) {
  Program p;
  Json client = {{"id", "x"}, {"label", "Bo"}, {"avatar", "u"}};
  p.call("set_recording_client", {{"client", client}});
  // The text form fixes the key order as id, label, avatar.
  EXPECT_EQ(p.call("get_recording_client").json.dump(),
            "{\"id\":\"x\",\"label\":\"Bo\",\"avatar\":\"u\"}");
  p.call("set_recording_client", {{"client", nullptr}});
  EXPECT_TRUE(p.call("get_recording_client").json.is_null());
  std::vector<Json> payloads;
  for (const auto& d : p.app->delivered("main"))
    if (d.event == "vantor-recording-client") payloads.push_back(d.payload);
  // Clearing the client sends an event too, with null as its payload.
  ASSERT_EQ(payloads.size(), 2u);
  EXPECT_EQ(payloads[0], client);
  EXPECT_TRUE(payloads[1].is_null());
}

// The argument reader also takes a client as its three fields in order; that client is kept, not
// dropped.
TEST(RecordingControl, ClientGivenAsItsFieldsInOrderIsKept) {
  Program p;
  p.call("set_recording_client", {{"client", Json::array({"x", "Bo", "u"})}});
  EXPECT_EQ(p.call("get_recording_client").json,
            (Json{{"id", "x"}, {"label", "Bo"}, {"avatar", "u"}}));
}

TEST(RecordingControl, WriteToADeadHelperAnswersTheErrorText) {
  Program p("exit 0\n");
  // Stands for a helper whose stdin is closed: each write fails.
  struct Dead : recording::CaptureProcess {
    int pid() const override { return 1; }
    bool write_stdin(const std::string&) override { return false; }
    void kill() override {}
  };
  p.app->states().get<recording::RecordingState>().with([](recording::RecordingSlot& s) {
    s.kind = recording::RecordingSlot::Kind::Running;
    s.child = std::make_shared<Dead>();
  });
  EXPECT_EQ(p.call("stop_recording").error, "Broken pipe (os error 32)");
  EXPECT_EQ(p.call("pause_recording").error, "Broken pipe (os error 32)");
  // A failed write does not free the slot.
  EXPECT_TRUE(recording::is_recording(*p.app));
}

TEST(RecordingControl, FileSizeOnlyInsideTheRecordingsFolder) {
  Program p;
  // The recordings folder does not exist yet, and that is reported before anything about the path
  // itself.
  EXPECT_EQ(p.call("recording_file_size", {{"path", "/etc/hostname"}}).error,
            "recordings_dir_missing");
  auto dir = p.app->paths().recordings_dir();
  fs::create_directories(dir);
  std::ofstream(dir / "recording-1.wav") << std::string(1234, 'x');
  // The name begins with the real folder's name, so a plain text prefix test would wrongly accept
  // this file.
  fs::create_directories(p.dir.path / "data" / "recordings2");
  std::ofstream(p.dir.path / "data" / "recordings2" / "recording-2.wav") << "x";
  // The link sits inside the folder but its target does not, and the target decides.
  fs::create_symlink(p.dir.path / "data" / "recordings2" / "recording-2.wav", dir / "link.wav");
  // The answer is the size in bytes, the 1234 characters written above.
  EXPECT_EQ(p.call("recording_file_size", {{"path", (dir / "recording-1.wav").string()}}).json,
            1234);
  EXPECT_EQ(p.call("recording_file_size", {{"path", (dir / "missing.wav").string()}}).error,
            "recording_not_found");
  EXPECT_EQ(p.call("recording_file_size",
                   {{"path", (p.dir.path / "data" / "recordings2" / "recording-2.wav").string()}})
                .error,
            "path_outside_recordings");
  EXPECT_EQ(p.call("recording_file_size", {{"path", (dir / "link.wav").string()}}).error,
            "path_outside_recordings");
}
