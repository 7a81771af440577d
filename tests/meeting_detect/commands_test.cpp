/*
 * Drives the meeting detection commands through a test program and checks what each one does to
 * the overlay, the detection state, the events sent and the settings file. Most tests feed
 * microphone and camera state to detection passes until the overlay opens, issue a command by
 * name, pump the program and compare. Some set the detection state directly to reach a case
 * without the passes. Events are compared right after the call under test, so earlier ones have to
 * be cleared first.
 */
#include <gtest/gtest.h>

#include "fixture.hpp"
#include "meeting_detect/detect_loop.hpp"

namespace {

const char* kDetected = "vantor-meeting-detected";

struct Commands : Program {
  // Shared by all passes of one test, so that the second pass builds on what the first one saw.
  md::LoopMemory memory;
  Commands() {
    // Set in the state and not through the command, which would save: the settings file stays
    // absent until the test itself causes a save.
    meeting().with([](md::MeetingDetect& m) { m.enabled = true; });
  }
  // A meeting of `app` comes up and the overlay opens.
  void meeting_of(const std::string& program) {
    mic({program});
    camera(true);
    md::run_detection_pass(*app, memory);
    md::run_detection_pass(*app, memory);
    app->pump();
    // A failed ASSERT leaves only this helper, not the test that called it, so the checks after it
    // still run and may fail as a consequence.
    ASSERT_TRUE(overlay_open());
    // Drops the events of the opening, so that take_events in a test sees only what its command
    // sent.
    app->clear_delivered();
  }
  void settle() { app->pump(); }
  // The user says the meeting is over, so the next one starts from idle.
  void answer_and_clear() {
    call("answer_meeting_ended", {{"ended", true}});
    settle();
    app->clear_delivered();
  }
};

}  // namespace

TEST(MeetingCommands, ThreeClosesOfOneAppTurnIntoTheMuteQuestion) {
  for (bool mute : {true, false}) {
    // A fresh program for each answer, so the count starts from zero both times.
    Commands p;
    for (int i = 1; i <= 2; ++i) {
      p.meeting_of("zoom");
      EXPECT_TRUE(p.call("close_meeting_overlay").is_null());
      p.settle();
      EXPECT_FALSE(p.overlay_open());
      // The count is kept per application and outlives the meeting: 1 after the first round, 2
      // after the second.
      EXPECT_EQ(p.snapshot().dismissals.at("zoom"), static_cast<uint32_t>(i));
      EXPECT_TRUE(p.take_events(kDetected).empty());
      // The meeting ends and a new one begins.
      p.answer_and_clear();
    }
    p.meeting_of("zoom");
    p.call("close_meeting_overlay");
    p.settle();
    // The third close leaves the overlay open and sends the meeting again with the last flag true,
    // the mute question.
    EXPECT_TRUE(p.overlay_open());
    EXPECT_EQ(p.take_events(kDetected),
              std::vector<Json>{meeting_payload("Zoom", "zoom", false, true, true)});
    // The third close is already counted and saved before the question is answered; the mute list
    // is still empty.
    EXPECT_TRUE(eventually_equals(
        p.settings_file(), R"({"dismissCounts":{"zoom":3},"enabled":true,"mutedSources":[]})"));
    p.call("answer_meeting_mute_ask", {{"mute", mute}});
    p.settle();
    EXPECT_FALSE(p.overlay_open());
    auto m = p.snapshot();
    EXPECT_EQ(m.muted.count("zoom"), mute ? 1u : 0u);
    if (mute) {
      EXPECT_FALSE(m.detection);
      EXPECT_TRUE(eventually_equals(
          p.settings_file(),
          R"({"dismissCounts":{"zoom":3},"enabled":true,"mutedSources":["zoom"]})"));
    } else {
      // Declining only dismisses this meeting: the detection stays, and nothing is muted.
      EXPECT_TRUE(m.dismissed);
      EXPECT_TRUE(m.detection);
      // A fourth close on a later meeting just counts and closes.
      p.answer_and_clear();
      p.meeting_of("zoom");
      p.call("close_meeting_overlay");
      p.settle();
      EXPECT_FALSE(p.overlay_open());
      EXPECT_EQ(p.snapshot().dismissals.at("zoom"), 4u);
      EXPECT_TRUE(p.take_events(kDetected).empty());
    }
  }
}

TEST(MeetingCommands, CloseCountsOnlyDedicatedLiveMeetings) {
  Commands p;
  // A browser's close dismisses the meeting but adds no count, so it can never lead to the mute
  // question.
  p.meeting_of("chrome");
  p.call("close_meeting_overlay");
  p.settle();
  EXPECT_FALSE(p.overlay_open());
  EXPECT_TRUE(p.snapshot().dismissed);
  EXPECT_TRUE(p.snapshot().dismissals.empty());
  // Ended meetings are not counted either.
  Commands q;
  q.meeting_of("zoom");
  q.meeting().with([](md::MeetingDetect& m) { m.ended = true; });
  q.call("close_meeting_overlay");
  q.settle();
  EXPECT_TRUE(q.snapshot().dismissals.empty());
  EXPECT_FALSE(q.overlay_open());
  // Nothing live: just a dismissal.
  Commands r;
  r.call("close_meeting_overlay");
  EXPECT_TRUE(r.snapshot().dismissed);
  EXPECT_TRUE(r.snapshot().dismissals.empty());
}

TEST(MeetingCommands, EnabledSwitchSavesAndClosesWhenOff) {
  Commands p;
  p.meeting_of("zoom");
  EXPECT_TRUE(p.call("set_meeting_detection_enabled", {{"enabled", false}}).is_null());
  p.settle();
  EXPECT_FALSE(p.overlay_open());
  EXPECT_TRUE(p.call("get_detected_meeting").is_null());
  EXPECT_FALSE(p.call("get_meeting_detection_enabled").get<bool>());
  // Closing the overlay through the switch is not a dismissal, so the counts stay empty.
  EXPECT_TRUE(eventually_equals(p.settings_file(),
                                R"({"dismissCounts":{},"enabled":false,"mutedSources":[]})"));
}

TEST(MeetingCommands, EnabledOnKeepsTheOverlay) {
  Commands p;
  p.meeting_of("zoom");
  p.call("set_meeting_detection_enabled", {{"enabled", true}});
  p.settle();
  EXPECT_TRUE(p.overlay_open());
  EXPECT_EQ(p.call("get_detected_meeting"), meeting_payload("Zoom", "zoom", false, true, false));
  // The switch was on already, yet the command still writes the file.
  EXPECT_TRUE(eventually_equals(p.settings_file(),
                                R"({"dismissCounts":{},"enabled":true,"mutedSources":[]})"));
  // Argument errors come from the dispatcher.
  EXPECT_TRUE(p.call("set_meeting_detection_enabled", {{"enabled", 1}}).contains("error"));
}

TEST(MeetingCommands, OnboardingIsNeverSaved) {
  Commands p;
  p.call("set_meeting_detection_onboarding", {{"active", true}});
  p.call("unmute_meeting_source", {{"key", "teams"}});  // nothing muted: no save either
  // There is no content to wait for when no save is expected, so a late one gets the idle pool and
  // 50 ms more to show up.
  p.app->pool().wait_idle();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(fs::exists(p.settings_file()));
}

TEST(MeetingCommands, AnswerEnded) {
  Commands p;
  p.meeting_of("zoom");
  p.mic({});
  // The microphone is empty while the camera is left on. Six passes give exactly one event, with
  // the ended flag true, so the end is not announced again on each further pass.
  for (int i = 0; i < 6; ++i) md::run_detection_pass(*p.app, p.memory);
  EXPECT_EQ(p.take_events(kDetected),
            std::vector<Json>{meeting_payload("Zoom", "zoom", true, true, false)});
  p.call("answer_meeting_ended", {{"ended", false}});
  // Declining sends the same meeting with the ended flag back to false.
  EXPECT_EQ(p.take_events(kDetected),
            std::vector<Json>{meeting_payload("Zoom", "zoom", false, true, false)});
  EXPECT_TRUE(p.snapshot().ended_declined);
  p.call("answer_meeting_ended", {{"ended", true}});
  p.settle();
  EXPECT_FALSE(p.overlay_open());
  EXPECT_FALSE(p.snapshot().detection);
  // A meeting application still on the microphone opens it again on the next pass.
  p.mic({"zoom"});
  md::run_detection_pass(*p.app, p.memory);
  p.settle();
  EXPECT_TRUE(p.overlay_open());
  // Not live: "goes on" sends nothing.
  Commands q;
  q.call("answer_meeting_ended", {{"ended", false}});
  EXPECT_TRUE(q.take_events(kDetected).empty());
}

TEST(MeetingCommands, MuteAndUnmuteSave) {
  Commands p;
  EXPECT_EQ(p.call("mute_meeting_source"), Json(false));  // nothing detected
  p.meeting_of("chrome");
  EXPECT_EQ(p.call("mute_meeting_source"), Json(false));  // browsers cannot be muted
  p.settle();
  EXPECT_TRUE(p.overlay_open());
  EXPECT_TRUE(p.snapshot().muted.empty());

  Commands q;
  q.meeting().with([](md::MeetingDetect& m) { m.muted = {"zoom"}; });
  // The program name and the saved key differ: "teams-for-linux" is stored as "teams".
  q.meeting_of("teams-for-linux");
  EXPECT_EQ(q.call("mute_meeting_source"), Json(true));
  q.settle();
  EXPECT_FALSE(q.overlay_open());
  EXPECT_FALSE(q.snapshot().detection);
  EXPECT_TRUE(eventually_equals(
      q.settings_file(), R"({"dismissCounts":{},"enabled":true,"mutedSources":["teams","zoom"]})"));
  EXPECT_EQ(
      q.call("get_muted_meeting_sources"),
      Json::parse(R"([{"key":"teams","label":"Microsoft Teams"},{"key":"zoom","label":"Zoom"}])"));
  // Muting an application that is already muted still clears, saves and closes.
  q.meeting().with([](md::MeetingDetect& m) {
    m.detection = md::Detection{"Zoom", "zoom", true};
    m.shown = true;
    // Makes the expected file differ from the one saved above, so the check below can pass only
    // after a new save.
    m.enabled = false;
  });
  EXPECT_EQ(q.call("mute_meeting_source"), Json(true));
  EXPECT_TRUE(
      eventually_equals(q.settings_file(),
                        R"({"dismissCounts":{},"enabled":false,"mutedSources":["teams","zoom"]})"));

  q.call("unmute_meeting_source", {{"key", "zoom"}});
  EXPECT_TRUE(eventually_equals(
      q.settings_file(), R"({"dismissCounts":{},"enabled":false,"mutedSources":["teams"]})"));
  EXPECT_EQ(q.snapshot().muted, std::set<std::string>{"teams"});
}

TEST(MeetingCommands, MutedListSkipsKeysWithoutALabel) {
  Commands p;
  // Put in directly, since the mute command refuses browsers; the list leaves out "chrome" and
  // still gives "zoom".
  p.meeting().with([](md::MeetingDetect& m) { m.muted = {"chrome", "zoom"}; });
  EXPECT_EQ(p.call("get_muted_meeting_sources"), Json::parse(R"([{"key":"zoom","label":"Zoom"}])"));
}
