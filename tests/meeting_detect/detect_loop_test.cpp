/*
 * Drives the meeting detection loop pass by pass with a scripted microphone and camera, and checks
 * the resulting events, overlay, log file and end question of a recording. A test sets which
 * applications hold the microphone, lets Loop run a counted number of passes and then takes the
 * events sent since the last take. The loop's waiting times are counted in passes, so many tests
 * stop one pass short of a threshold and then run one more. Loop can also put the program into a
 * recording, during which the call watch reacts instead of the overlay.
 */
#include "meeting_detect/detect_loop.hpp"

#include <gtest/gtest.h>

#include "fixture.hpp"
#include "meeting_detect/end_ask.hpp"
#include "meeting_detect/meeting_log.hpp"
#include "recording/states.hpp"

namespace {

const char* kDetected = "vantor-meeting-detected";
const char* kEndAsk = "vantor-recording-end-ask";

struct FakeCapture : vantor::recording::CaptureProcess {
  int pid() const override { return 4242; }
  bool write_stdin(const std::string&) override { return true; }
  void kill() override {}
};

// A program with detection switched on, nobody on the microphone and the camera off, so a test
// states only what differs from that.
struct Loop : Program {
  md::LoopMemory memory;
  Loop() {
    meeting().with([](md::MeetingDetect& m) { m.enabled = true; });
    mic({});
    camera(false);
  }
  // Runs passes and the main-thread steps they posted.
  void passes(int n) {
    for (int i = 0; i < n; ++i) md::run_detection_pass(*app, memory);
    // One pump follows all n passes, so a test that needs the posted steps done between two passes
    // has to call passes() twice.
    app->pump();
  }
  // Writes the recording straight into the program's state: the slot says a capture runs and the
  // clock gives its start. Both are set here and both are cleared in stop_recording(), so a pass
  // finds them in agreement.
  void start_recording(double started_at_ms) {
    app->states().get<vantor::recording::RecordingState>().with([](auto& slot) {
      slot.kind = vantor::recording::RecordingSlot::Kind::Running;
      slot.child = std::make_shared<FakeCapture>();
    });
    app->states().get<vantor::recording::RecordingClockState>().with([&](auto& c) {
      c = vantor::recording::RecordingClock{started_at_ms, false, {}, 0};
    });
  }
  void stop_recording() {
    app->states().get<vantor::recording::RecordingState>().with(
        [](auto& slot) { slot = vantor::recording::RecordingSlot{}; });
    app->states().get<vantor::recording::RecordingClockState>().with([](auto& c) { c.reset(); });
  }
};

Json zoom(bool ended, bool ask_mute = false) {
  return meeting_payload("Zoom", "zoom", ended, true, ask_mute);
}

Json call_question(const Json& source) {
  return Json{{"signal", "call"},
              {"source", source},
              {"plannedEndMs", nullptr},
              {"plannedMinutes", nullptr},
              {"plannedFromSchedule", false}};
}

}  // namespace

// The camera is off here and one pass is still enough: a dedicated app needs neither the camera
// nor the two passes in a row that a browser does.
TEST(DetectLoop, DedicatedAppOpensOnTheFirstPass) {
  Loop p;
  p.mic({"zoom"});
  p.passes(1);
  EXPECT_EQ(p.take_events(kDetected), std::vector<Json>{zoom(false)});
  EXPECT_TRUE(p.overlay_open());
  auto m = p.snapshot();
  EXPECT_TRUE(m.shown);
  EXPECT_EQ(m.detection, (md::Detection{"Zoom", "zoom", true}));
  // Staying on the microphone changes nothing more.
  p.passes(5);
  EXPECT_TRUE(p.take_events(kDetected).empty());
}

TEST(DetectLoop, BrowserWithCameraOpensOnTheSecondPassInARow) {
  Loop p;
  p.mic({"chrome"});
  p.camera(true);
  p.passes(1);
  EXPECT_TRUE(p.take_events(kDetected).empty());
  // A pass without it starts the count again.
  p.mic({});
  p.passes(1);
  p.mic({"chrome"});
  p.passes(1);
  EXPECT_TRUE(p.take_events(kDetected).empty());
  EXPECT_FALSE(p.overlay_open());
  // Chrome has now been seen in passes 3 and 4, two in a row; the sighting in pass 1 was wiped by
  // the empty pass 2.
  p.passes(1);
  EXPECT_EQ(p.take_events(kDetected),
            std::vector<Json>{meeting_payload("Google Chrome", "chrome", false, false, false)});
  EXPECT_TRUE(p.overlay_open());
  // Without the camera a browser is no meeting.
  Loop q;
  q.mic({"chrome"});
  q.passes(3);
  EXPECT_TRUE(q.take_events(kDetected).empty());
}

// At 1.5 s a pass, the end is flagged after 6 x 1.5 = 9 s and the overlay closes after 46 x 1.5 =
// 69 s. The close sends no event of its own, but it drops the detection and resets the flags and
// the count.
TEST(DetectLoop, EndedAfterSixAbsentPassesClosedAfterFortySix) {
  Loop p;
  p.mic({"zoom"});
  p.passes(1);
  p.take_events(kDetected);
  p.mic({});
  p.passes(5);
  EXPECT_TRUE(p.take_events(kDetected).empty());
  p.passes(1);
  EXPECT_EQ(p.take_events(kDetected), std::vector<Json>{zoom(true)});
  p.passes(39);  // 45 absent
  EXPECT_TRUE(p.take_events(kDetected).empty());
  EXPECT_TRUE(p.overlay_open());
  p.passes(1);  // 46th
  EXPECT_TRUE(p.take_events(kDetected).empty());
  EXPECT_FALSE(p.overlay_open());
  auto m = p.snapshot();
  EXPECT_FALSE(m.detection);
  EXPECT_FALSE(m.shown || m.ended);
  EXPECT_EQ(m.missing_rounds, 0u);
}

TEST(DetectLoop, ReturnBeforeTheCloseTakesEndedBack) {
  Loop p;
  p.mic({"zoom"});
  p.passes(1);
  p.mic({});
  p.passes(6);
  p.take_events(kDetected);
  // That makes 26 absent passes, still below the 46 that close the overlay, so Zoom's return finds
  // it open and only the ended flag is undone.
  p.passes(20);
  p.mic({"zoom"});
  p.passes(1);
  EXPECT_EQ(p.take_events(kDetected), std::vector<Json>{zoom(false)});
  EXPECT_TRUE(p.overlay_open());
  // Another application taking over does not change what the overlay is about.
  p.mic({"teams-for-linux"});
  p.passes(3);
  EXPECT_EQ(p.snapshot().detection->key, "zoom");
  EXPECT_TRUE(p.take_events(kDetected).empty());
}

TEST(DetectLoop, AfterTheUserSaysItGoesOnAbsenceSendsNothing) {
  Loop p;
  p.mic({"zoom"});
  p.passes(1);
  p.mic({});
  p.passes(6);
  p.take_events(kDetected);
  EXPECT_TRUE(p.call("answer_meeting_ended", {{"ended", false}}).is_null());
  EXPECT_EQ(p.take_events(kDetected), std::vector<Json>{zoom(false)});
  // With the 6 before the answer this is 66 absent passes, past the 46 that would otherwise close
  // the overlay.
  p.passes(60);
  EXPECT_TRUE(p.take_events(kDetected).empty());
  EXPECT_TRUE(p.overlay_open());
  // Seen again, a later absence flags the end once more.
  p.mic({"zoom"});
  p.passes(1);
  EXPECT_TRUE(p.take_events(kDetected).empty());
  p.mic({});
  p.passes(6);
  EXPECT_EQ(p.take_events(kDetected), std::vector<Json>{zoom(true)});
}

TEST(DetectLoop, DismissalHoldsUntilTwentyPassesWithoutAMeeting) {
  Loop p;
  p.mic({"zoom"});
  p.passes(1);
  p.call("dismiss_meeting_overlay");
  p.app->pump();
  EXPECT_FALSE(p.overlay_open());
  p.take_events(kDetected);
  // Any meeting application seen within every 20 passes keeps the overlay away.
  for (int round = 0; round < 3; ++round) {
    p.mic({});
    p.passes(19);
    p.mic({round == 1 ? "teams-for-linux" : "zoom"});
    p.passes(1);
  }
  EXPECT_TRUE(p.take_events(kDetected).empty());
  EXPECT_FALSE(p.overlay_open());
  p.mic({});
  p.passes(20);
  EXPECT_FALSE(p.snapshot().detection);
  p.mic({"teams-for-linux"});
  p.passes(1);
  EXPECT_EQ(p.take_events(kDetected),
            std::vector<Json>{meeting_payload("Microsoft Teams", "teams", false, true, false)});
  EXPECT_TRUE(p.overlay_open());
}

// A muted app stays in the mic list, but the call field says none. Three passes leave one line
// because the summary does not change, and the clock's 1767225600123 ms is logged as whole
// seconds, 1767225600.
TEST(DetectLoop, MutedAppOnlyReachesTheLog) {
  Loop p;
  p.meeting().with([](md::MeetingDetect& m) { m.muted = {"zoom"}; });
  p.mic({"zoom"});
  p.clock->set_unix_ms(1'767'225'600'123);
  p.passes(3);
  EXPECT_TRUE(p.take_events(kDetected).empty());
  EXPECT_FALSE(p.overlay_open());
  EXPECT_EQ(read_file(*md::meeting_log_path(*p.app)),
            "1767225600 mic=[zoom] camera=unread call=none\n");
}

TEST(DetectLoop, OffOrOnboardingScansNothingButStillEvaluates) {
  for (bool onboarding : {false, true}) {
    Loop p;
    p.meeting().with([&](md::MeetingDetect& m) {
      // The first round has detection off; the second has it on during onboarding, so onboarding
      // alone is enough to stop the scan.
      m.enabled = onboarding;
      m.onboarding = onboarding;
      m.in_call = true;
      m.call_source = "Zoom";
      m.call_silent_ticks = 3;
    });
    // A watched recording that ended: the evaluation of the pass resets the question.
    p.app->states().get<md::RecordingEndAskState>().with([](md::RecordingEndAsk& a) {
      // A tracked start while the program has no recording clock is how a recording that has ended
      // looks to the evaluation.
      a.tracked_start_ms = 5;
      a.ask = md::EndQuestion{"silence", std::nullopt, std::nullopt, std::nullopt, false};
    });
    p.mic({"zoom"});
    p.passes(2);
    EXPECT_EQ(p.store->reads(md::kMicrophone), 0);
    EXPECT_FALSE(fs::exists(*md::meeting_log_path(*p.app)));
    EXPECT_TRUE(p.events(kDetected).empty());
    auto m = p.snapshot();
    EXPECT_FALSE(m.in_call);
    EXPECT_FALSE(m.call_source);
    EXPECT_EQ(m.call_silent_ticks, 0u);
    // Two passes but one null: the first resets the question and the second finds nothing left to
    // take back.
    EXPECT_EQ(p.take_events(kEndAsk), std::vector<Json>{nullptr});
  }
}

TEST(DetectLoop, LogWritesChangedSummariesAndStartsAnewPastTheLimit) {
  Loop p;
  auto log = *md::meeting_log_path(*p.app);
  write_file(log, "1 mic=[] camera=unread call=none\n");
  p.passes(2);  // the first summary of a run is logged even when the file ends with it
  p.mic({"zoom"});
  p.passes(2);
  p.mic({});
  p.passes(1);
  EXPECT_EQ(read_file(log),
            "1 mic=[] camera=unread call=none\n"
            "1767225600 mic=[] camera=unread call=none\n"
            "1767225600 mic=[zoom] camera=unread call=zoom\n"
            "1767225600 mic=[] camera=unread call=none\n");
  // Exactly at the limit the file is kept; one byte more and it goes.
  write_file(log, std::string(md::kMeetingLogMaxBytes, 'x'));
  // The microphone has to change before each of these passes, because an unchanged summary is not
  // written and the size rule would go untested.
  p.mic({"zoom"});
  p.passes(1);
  EXPECT_EQ(fs::file_size(log),
            md::kMeetingLogMaxBytes +
                std::string("1767225600 mic=[zoom] camera=unread call=zoom\n").size());
  write_file(log, std::string(md::kMeetingLogMaxBytes + 1, 'x'));
  p.mic({});
  p.passes(1);
  EXPECT_EQ(read_file(log), "1767225600 mic=[] camera=unread call=none\n");
}

TEST(DetectLoop, CallWatchWhileRecording) {
  Loop p;
  // This start is 600 s before the clock's 1767225600 s, and passes run this way do not move the
  // clock. Ten minutes is well short of the 50 at which the time question comes without a plan, so
  // only call questions show up.
  p.start_recording(1'767'225'000'000);
  p.mic({"zoom"});
  p.passes(1);
  EXPECT_TRUE(p.take_events(kDetected).empty());  // no overlay while recording
  EXPECT_FALSE(p.overlay_open());
  EXPECT_TRUE(p.snapshot().in_call);
  p.mic({});
  p.passes(5);
  EXPECT_TRUE(p.take_events(kEndAsk).empty());
  p.passes(1);
  EXPECT_EQ(p.take_events(kEndAsk), std::vector<Json>{call_question("Zoom")});
  EXPECT_EQ(p.call("get_recording_end_ask"), call_question("Zoom"));
  // Zoom back: the question is taken back.
  p.mic({"zoom"});
  p.passes(1);
  EXPECT_EQ(p.take_events(kEndAsk), std::vector<Json>{nullptr});
  EXPECT_TRUE(p.call("get_recording_end_ask").is_null());
  // Away again, unanswered for 46 passes: asked on the 6th, withdrawn on the 46th, then quiet.
  p.mic({});
  p.passes(6);
  EXPECT_EQ(p.take_events(kEndAsk), std::vector<Json>{call_question("Zoom")});
  p.passes(39);
  EXPECT_TRUE(p.take_events(kEndAsk).empty());
  p.passes(1);
  EXPECT_EQ(p.take_events(kEndAsk), std::vector<Json>{nullptr});
  p.passes(60);
  EXPECT_TRUE(p.take_events(kEndAsk).empty());
  auto m = p.snapshot();
  // This flag keeps the 60 passes above quiet. It stays until the source is seen again or the
  // recording ends.
  EXPECT_TRUE(m.call_end_withdrawn);
  EXPECT_FALSE(m.call_end_asked);
  // Seen again, a new absence asks again.
  p.mic({"zoom"});
  p.passes(1);
  p.mic({});
  p.passes(6);
  EXPECT_EQ(p.take_events(kEndAsk), std::vector<Json>{call_question("Zoom")});
  // Answering settles it: no new question until Zoom is back.
  p.call("answer_recording_end_ask", {{"answer", "keep"}});
  p.take_events(kEndAsk);
  p.passes(50);
  EXPECT_TRUE(p.take_events(kEndAsk).empty());
  // The recording ends: the first pass clears the call watch.
  p.stop_recording();
  p.passes(1);
  EXPECT_FALSE(p.snapshot().in_call);
  EXPECT_FALSE(p.snapshot().call_end_withdrawn);
}

TEST(DetectLoop, OverlayStateWaitsOutARecording) {
  Loop p;
  p.mic({"zoom"});
  p.passes(1);
  p.take_events(kDetected);
  p.start_recording(1'767'225'000'000);
  p.mic({});
  // Absent passes are not counted during a recording, or the 30 here would have flagged the end
  // long ago. The six start from zero once the recording stops.
  p.passes(30);
  EXPECT_TRUE(p.overlay_open());
  EXPECT_TRUE(p.take_events(kDetected).empty());
  EXPECT_EQ(p.snapshot().missing_rounds, 0u);
  p.stop_recording();
  p.passes(5);
  EXPECT_TRUE(p.take_events(kDetected).empty());
  p.passes(1);
  EXPECT_EQ(p.take_events(kDetected), std::vector<Json>{zoom(true)});
}

TEST(DetectLoop, PassesFollowEachOtherOnTheClock) {
  Loop p;
  p.mic({"zoom"});
  md::run_detection_passes(*p.app, p.memory, 4);
  // 6000 ms over four passes is 1.5 s for each, and the microphone is read once a pass.
  EXPECT_EQ(p.clock->slept(), std::chrono::milliseconds(6000));
  EXPECT_EQ(p.store->reads(md::kMicrophone), 4);
}
