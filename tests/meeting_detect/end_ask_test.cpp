#include "meeting_detect/end_ask.hpp"

#include <gtest/gtest.h>

#include "fixture.hpp"
#include "recording/listener.hpp"
#include "recording/states.hpp"

namespace {

using std::chrono::milliseconds;
constexpr int64_t kMinute = 60'000;
const char* kEvent = "vantor-recording-end-ask";

struct EndAsk : Program {
  double start_ms = 1'767'225'600'000;
  int64_t since_eval = 0;

  void start(double s, bool paused = false) {
    start_ms = s;
    app->states().get<vantor::recording::RecordingClockState>().with([&](auto& c) {
      c = vantor::recording::RecordingClock{s, paused, {}, 0};
    });
  }
  void pause(bool paused) {
    app->states().get<vantor::recording::RecordingClockState>().with(
        [&](auto& c) { c->paused = paused; });
  }
  void stop() {
    app->states().get<vantor::recording::RecordingClockState>().with([](auto& c) { c.reset(); });
  }
  void at(int64_t ms_after_start) {
    clock->set_unix_ms(static_cast<int64_t>(start_ms) + ms_after_start);
  }
  void level(int ch, float v) { md::note_capture_level(*app, ch, v); }
  void eval(md::CallCode code = md::CallCode::no_news()) {
    since_eval = 0;
    md::evaluate_recording_end_ask(*app, code);
  }
  // Time passes in 100 ms steps with a reading per step on `ch` (or none), a pass every 1.5 s.
  void run(int64_t ms, int ch = -1, float v = 0.05f) {
    for (int64_t t = 0; t < ms; t += 100) {
      clock->advance(milliseconds(100));
      if (ch >= 0) level(ch, v);
      since_eval += 100;
      if (since_eval >= 1500) {
        eval();
      }
    }
  }
  // Time passes as above with one line of the capture helper per step, read by the program's
  // own capture listener.
  void run_lines(int64_t ms, const std::string& line) {
    for (int64_t t = 0; t < ms; t += 100) {
      clock->advance(milliseconds(100));
      auto events = std::make_shared<vantor::platform::ChildEvents>();
      events->push({vantor::platform::ChildEvent::Kind::Stdout, line, std::nullopt});
      events->close();
      vantor::recording::run_capture_listener(*app, events, "recording-1", false);
      since_eval += 100;
      if (since_eval >= 1500) eval();
    }
  }
  // A conversation: a run of 20 counted readings on the microphone.
  void conversation() { run(2'500, 0); }
  std::vector<Json> events() { return take_events(kEvent); }
  Json pending() { return call("get_recording_end_ask"); }
};

Json time_question(double end, uint32_t minutes, bool from_schedule) {
  return Json{{"signal", "time"},
              {"source", nullptr},
              {"plannedEndMs", end},
              {"plannedMinutes", minutes},
              {"plannedFromSchedule", from_schedule}};
}

Json simple(const char* signal, Json source = nullptr) {
  return Json{{"signal", signal},
              {"source", source},
              {"plannedEndMs", nullptr},
              {"plannedMinutes", nullptr},
              {"plannedFromSchedule", false}};
}

}  // namespace

TEST(RecordingEndAsk, NobodySpeaksNoPlan) {
  EndAsk p;
  p.start(p.start_ms);
  p.at(0);
  p.eval();
  p.at(50 * kMinute - 1);
  p.eval();
  EXPECT_TRUE(p.events().empty());
  p.at(50 * kMinute);
  p.eval();
  EXPECT_EQ(p.events(), std::vector<Json>{time_question(p.start_ms + 50 * kMinute, 50, false)});
  // A pending question is not raised again.
  p.run(60'000);
  EXPECT_TRUE(p.events().empty());
  EXPECT_EQ(p.pending(), time_question(p.start_ms + 50 * kMinute, 50, false));
}

TEST(RecordingEndAsk, PlanWaitsForAPauseInTheSpeech) {
  EndAsk p;
  p.start(p.start_ms);
  p.at(0);
  p.eval();
  EXPECT_TRUE(p.call("set_recording_planned_end", {{"startedAtMs", p.start_ms},
                                                   {"endMs", p.start_ms + 45 * kMinute},
                                                   {"fromSchedule", true}})
                  .is_null());
  p.at(44 * kMinute);
  p.run(2 * kMinute, 0);  // steady speech past the planned end
  EXPECT_TRUE(p.events().empty());
  p.run(28'500);  // 28.5 s of quiet
  EXPECT_TRUE(p.events().empty());
  p.run(3'000);
  EXPECT_EQ(p.events(), std::vector<Json>{time_question(p.start_ms + 45 * kMinute, 45, true)});
}

TEST(RecordingEndAsk, SilenceRuleComesBeforeTheTimeRule) {
  EndAsk p;
  p.start(p.start_ms);
  p.at(0);
  p.eval();
  p.run(2'500, 1);  // sustained on the system channel only
  p.at(50 * kMinute + 10);
  // Past the planned end and quiet on both channels: the silence question, not the time one.
  p.eval();
  EXPECT_EQ(p.events(), std::vector<Json>{simple("silence")});
}

TEST(RecordingEndAsk, PlanOfAnotherRecordingIsIgnoredAndClearedAtTheEnd) {
  EndAsk p;
  p.call("set_recording_planned_end", {{"startedAtMs", p.start_ms + 1},
                                       {"endMs", p.start_ms + 10 * kMinute},
                                       {"fromSchedule", true}});
  p.start(p.start_ms);
  p.at(10 * kMinute);
  p.eval();
  EXPECT_TRUE(p.events().empty());
  p.at(50 * kMinute);
  p.eval();
  EXPECT_EQ(p.events(), std::vector<Json>{time_question(p.start_ms + 50 * kMinute, 50, false)});
  // A matching plan set while the recording is watched counts from the next evaluation, but a
  // pending question is not replaced.
  EndAsk q;
  q.start(q.start_ms);
  q.at(0);
  q.eval();
  q.call("set_recording_planned_end",
         {{"startedAtMs", q.start_ms}, {"endMs", q.start_ms + 90'001}, {"fromSchedule", false}});
  q.at(90'001);
  q.eval();
  EXPECT_EQ(q.events(), std::vector<Json>{time_question(q.start_ms + 90'001, 2, false)});
  // The recording ends: null for the pending question, and the plan is gone.
  q.stop();
  q.eval();
  EXPECT_EQ(q.events(), std::vector<Json>{nullptr});
  EXPECT_FALSE(q.app->states().get<md::RecordingEndAskState>().snapshot().plan);
}

TEST(RecordingEndAsk, SilenceAfterAConversationAndItsWithdrawal) {
  EndAsk p;
  p.start(p.start_ms);
  p.at(0);
  p.eval();
  p.conversation();
  p.run(179'000);
  EXPECT_TRUE(p.events().empty());
  p.run(1'500);
  EXPECT_EQ(p.events(), std::vector<Json>{simple("silence")});
  // Speech comes back: taken back once 30 readings were counted.
  p.run(2'900, 1);  // 28 counted (the first loud reading does not count)
  EXPECT_TRUE(p.events().empty());
  p.run(300, 1);
  p.eval();
  EXPECT_EQ(p.events(), std::vector<Json>{nullptr});
}

// The helper's level lines reach the question through the program's own wiring.
TEST(RecordingEndAsk, LevelLinesOfEitherTrackLeadToTheSilenceQuestion) {
  for (const std::string word : {"LEVEL", "SYSLEVEL"}) {
    EndAsk p;
    p.start(p.start_ms);
    p.at(0);
    p.eval();
    p.run_lines(2'500, word + " 0.050");
    p.run_lines(179'000, word + " 0.000");
    EXPECT_TRUE(p.events().empty()) << word;
    p.run_lines(1'500, word + " 0.000");
    EXPECT_EQ(p.events(), std::vector<Json>{simple("silence")}) << word;
  }
}

TEST(RecordingEndAsk, AnswerMutesSilenceAndSnoozesTime) {
  EndAsk p;
  p.start(p.start_ms);
  p.at(0);
  p.eval();
  p.conversation();
  p.at(45 * kMinute);
  p.eval();
  EXPECT_EQ(p.events(), std::vector<Json>{simple("silence")});
  p.call("answer_recording_end_ask", {{"answer", "snooze"}});
  EXPECT_EQ(p.events(), std::vector<Json>{nullptr});
  // No new silence question until a voice reading is counted.
  p.at(48 * kMinute);
  p.eval();
  EXPECT_TRUE(p.events().empty());
  p.at(49 * kMinute);
  p.level(0, 0.05f);
  p.level(0, 0.05f);
  p.at(52 * kMinute - 1);
  p.eval();
  EXPECT_TRUE(p.events().empty());
  p.at(52 * kMinute);
  p.eval();  // the silence rule ignores the snooze
  EXPECT_EQ(p.events(), std::vector<Json>{simple("silence")});
  // Any answer holds the time question back for ten minutes.
  p.call("answer_recording_end_ask", {{"answer", "stop"}});
  p.events();
  p.at(60 * kMinute);
  p.level(0, 0.05f);
  p.level(0, 0.05f);
  p.at(62 * kMinute - 1);
  p.eval();
  EXPECT_TRUE(p.events().empty());
  p.at(62 * kMinute);
  p.eval();
  EXPECT_EQ(p.events(), std::vector<Json>{time_question(p.start_ms + 50 * kMinute, 50, false)});
}

TEST(RecordingEndAsk, CallQuestions) {
  EndAsk p;
  p.start(p.start_ms);
  p.at(50 * kMinute);
  p.eval();
  EXPECT_EQ(p.events(), std::vector<Json>{time_question(p.start_ms + 50 * kMinute, 50, false)});
  p.eval(md::CallCode::ended(std::string("Zoom")));
  EXPECT_EQ(p.events(), std::vector<Json>{simple("call", "Zoom")});
  p.eval(md::CallCode::ended(std::nullopt));
  EXPECT_EQ(p.events(), std::vector<Json>{simple("call")});
  p.eval(md::CallCode::withdraw());
  EXPECT_EQ(p.events(), std::vector<Json>{nullptr});

  // Withdraw with a silence question pending leaves it and runs the rules.
  EndAsk q;
  q.start(q.start_ms);
  q.at(0);
  q.eval();
  q.conversation();
  q.run(181'000);
  EXPECT_EQ(q.events(), std::vector<Json>{simple("silence")});
  q.eval(md::CallCode::withdraw());
  EXPECT_TRUE(q.events().empty());
  EXPECT_EQ(q.pending(), simple("silence"));
  // A call question replaces it and mutes the silence rule.
  q.eval(md::CallCode::ended(std::string("Microsoft Teams")));
  EXPECT_EQ(q.events(), std::vector<Json>{simple("call", "Microsoft Teams")});
  EXPECT_TRUE(q.app->states().get<md::RecordingEndAskState>().snapshot().silence_muted);
  // Answering a call question settles the call watch.
  q.meeting().with([](md::MeetingDetect& m) { m.call_end_asked = true; });
  q.call("answer_recording_end_ask", {{"answer", "keep"}});
  EXPECT_EQ(q.events(), std::vector<Json>{nullptr});
  auto m = q.snapshot();
  EXPECT_FALSE(m.call_end_asked);
  EXPECT_TRUE(m.call_end_withdrawn);
}

TEST(RecordingEndAsk, PauseHoldsTheRulesAndResumeRestartsTheQuiet) {
  EndAsk p;
  p.start(p.start_ms);
  p.call("set_recording_planned_end", {{"startedAtMs", p.start_ms},
                                       {"endMs", p.start_ms + 300 * kMinute},
                                       {"fromSchedule", false}});
  p.at(0);
  p.eval();
  p.conversation();
  p.pause(true);
  p.run(10 * kMinute);
  p.at(60 * kMinute);
  p.eval();
  EXPECT_TRUE(p.events().empty());
  // A call question still comes while paused.
  p.eval(md::CallCode::ended(std::string("Zoom")));
  EXPECT_EQ(p.events(), std::vector<Json>{simple("call", "Zoom")});
  p.eval(md::CallCode::withdraw());
  p.events();
  p.pause(false);
  p.eval();  // resume: quiet counts from now
  EXPECT_TRUE(p.events().empty());
  p.run(178'500);
  EXPECT_TRUE(p.events().empty());
  p.run(1'500);
  EXPECT_EQ(p.events(), std::vector<Json>{simple("silence")});
}

TEST(RecordingEndAsk, VoiceThresholdAndSingleReadings) {
  EndAsk p;
  p.start(p.start_ms);
  p.at(0);
  p.eval();
  auto voice = [&] { return p.app->states().get<md::RecordingEndAskState>().snapshot(); };
  p.level(0, 0.008f);
  p.level(0, 0.008f);
  EXPECT_EQ(voice().voice_ticks, 1u);
  p.level(0, 0.0079f);
  p.level(0, 0.05f);
  p.level(0, 0.0079f);
  EXPECT_EQ(voice().voice_ticks, 1u);
  EXPECT_EQ(voice().voice[0].loud_readings, 0);
  p.level(1, 0.5f);
  EXPECT_EQ(voice().voice[1].loud_readings, 1);
  EXPECT_EQ(voice().voice_ticks, 1u);
  // 255 loud readings in a row saturate the count.
  for (int i = 0; i < 300; ++i) p.level(1, 0.5f);
  EXPECT_EQ(voice().voice[1].loud_readings, 255);
  EXPECT_TRUE(voice().voice[1].sustained);
}

TEST(RecordingEndAsk, AnswersAreExactWords) {
  EndAsk p;
  p.start(p.start_ms);
  p.at(50 * kMinute);
  p.eval();
  p.events();
  EXPECT_TRUE(p.call("answer_recording_end_ask", {{"answer", "Snooze"}}).is_null());
  EXPECT_TRUE(p.events().empty());
  EXPECT_EQ(p.pending()["signal"], "time");
  EXPECT_TRUE(p.call("answer_recording_end_ask", {{"answer", "keep"}}).is_null());
  EXPECT_EQ(p.events(), std::vector<Json>{nullptr});
  EXPECT_TRUE(p.pending().is_null());
  EXPECT_TRUE(p.call("answer_recording_end_ask", {{"answer", "keep"}}).is_null());
  EXPECT_EQ(p.events(), std::vector<Json>{nullptr});
}

TEST(RecordingEndAsk, ANewStartResetsTheWatch) {
  EndAsk p;
  p.start(p.start_ms);
  p.at(50 * kMinute);
  p.eval();
  p.events();
  p.start(p.start_ms + 50 * kMinute);  // another recording, no idle pass between
  p.eval();
  EXPECT_TRUE(p.events().empty());  // dropped without an event
  EXPECT_TRUE(p.pending().is_null());
}

TEST(RecordingEndAsk, QuietBoundaries) {
  // Silence: both channels quiet for at least three minutes.
  for (int64_t quiet : {179'999, 180'000}) {
    EndAsk p;
    p.start(p.start_ms);
    p.at(0);
    p.eval();
    p.conversation();  // the last microphone reading comes at 2.5 s
    p.events();
    p.at(2'500 + quiet);
    p.eval();
    EXPECT_EQ(p.events().size(), quiet >= 180'000 ? 1u : 0u) << quiet;
  }
  // Past the planned end: a pause of 30 s to 15 min in sustained speech, both bounds included.
  for (int64_t quiet : {29'999, 30'000, 900'000, 900'001}) {
    EndAsk p;
    p.start(p.start_ms);
    p.at(0);
    p.eval();
    p.conversation();
    p.at(51 * kMinute);
    p.level(0, 0.05f);
    p.level(0, 0.05f);
    p.at(51 * kMinute + quiet);
    // A word on the other channel keeps the silence rule out of the way.
    p.level(1, 0.05f);
    p.level(1, 0.05f);
    p.eval();
    bool asks = quiet >= 30'000 && quiet <= 900'000;
    EXPECT_EQ(p.events(),
              asks ? std::vector<Json>{time_question(p.start_ms + 50 * kMinute, 50, false)}
                   : std::vector<Json>{})
        << quiet;
  }
}
