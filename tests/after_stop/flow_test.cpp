/*
 * Exercises the flow that follows the end of a recording inside a headless app, from the events
 * and reports that go in to the states that come out. Input arrives as events fed directly or as
 * JSON through the after_stop_report command; the results are read from the published
 * vantor-after-stop events, the log and the flow's own state. Timed phases are run by a background
 * worker on a fake clock, which a test either blocks, to hold a phase still, or lets run freely.
 * Two tests put several threads on the flow at once, to check that each change is decided and
 * numbered as one step.
 */
#include "after_stop/flow.hpp"

#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "core/log.hpp"
#include "recording/listener.hpp"
#include "shell/headless/headless_app.hpp"
#include "tests/support/program.hpp"
#include "widget/generation.hpp"

using namespace vantor;
using namespace vantor::after_stop;
using shell::Json;

namespace {

struct Program : vantor::testing::HeadlessProgram {
  Program()
      : HeadlessProgram({.paths = [](const auto&) { return AppPaths::at("/nonexistent"); },
                         .memory_log = true}) {}
  // A derived destructor runs before its base's, so the widgets are closed while the app is still
  // there.
  ~Program() { close_widgets(); }
  // Without gen the "generation" key is left out of the arguments altogether, which the flow
  // treats differently from a stale number; see GenerationRule.
  shell::InvokeAnswer report(Json r, std::optional<uint64_t> gen = std::nullopt) {
    Json args = {{"report", r}};
    if (gen) args["generation"] = *gen;
    return app->invoke_wait("main", "after_stop_report", args);
  }
  // Returns everything published since the program started, so the tests compare sizes before and
  // after or look at the last entry.
  std::vector<Json> published() { return events("vantor-after-stop"); }
};

}  // namespace

TEST(AfterStopFlow, InitialStateIsExact) {
  Program p;
  auto r = p.app->invoke_wait("main", "after_stop_get");
  // Comparing the text, not the parsed values, also fixes the order of the keys and that unset
  // fields are written as null.
  EXPECT_EQ(
      r.json.dump(),
      "{\"phase\":\"hidden\",\"family\":null,\"sinceMs\":0,\"reflect\":false,\"queued\":false,"
      "\"deleted\":false,\"wait\":null,\"rev\":0}");
}

TEST(AfterStopFlow, DisabledStopHidesAndLogs) {
  Program p;
  after_stop_recording_started(*p.app);
  // A stop without a family hides the flow whatever its flags say.
  feed_after_stop_event(*p.app, ev::Stopped{std::nullopt, false, false, false});
  auto logs = p.logs->messages("vantor::capture");
  EXPECT_EQ(logs, (std::vector<std::string>{"after_stop phase=Live enabled=false",
                                            "after_stop phase=Hidden enabled=false"}));
  auto pub = p.published();
  ASSERT_EQ(pub.size(), 2u);
  // Each published change takes the next revision: the start took 1, the stop takes 2.
  EXPECT_EQ(pub[1]["rev"], 2);
  // Nothing changes: nothing is published, rev stays.
  feed_after_stop_event(*p.app, ev::Dismiss{});
  EXPECT_EQ(p.published().size(), 2u);
}

TEST(AfterStopFlow, AStopTakesItsShapeFromTheSessionFlags) {
  // upload wins over the other flags: the same flags give askClient without it and saving with it.
  // reflect comes out true only in the last case, where the third and fourth flags are both set;
  // the third alone is not enough.
  struct Case {
    SessionFlags flags;
    bool upload;
    const char* phase;
    bool reflect;
    bool family;
  } cases[] = {
      {{false, true, true, true}, false, "hidden", false, false},
      {{true, false, false, false}, false, "savedLocal", false, true},
      {{true, true, false, false}, false, "askClient", false, true},
      {{true, true, false, false}, true, "saving", false, true},
      {{true, false, true, false}, true, "saving", false, true},
      {{true, false, true, true}, true, "saving", true, true},
  };
  for (const auto& c : cases) {
    Program p;
    // With sleeps blocked the worker cannot run the new phase out to hidden before the published
    // state is read.
    p.clock->set_blocking_sleep(true);
    after_stop_recording_started(*p.app);
    {
      std::lock_guard lock(flow(*p.app).mu);
      flow(*p.app).session = c.flags;
    }
    // The return value tells whether the flow was enabled, not whether it uploads: the savedLocal
    // case returns true as well.
    EXPECT_EQ(feed_after_stop_stopped(*p.app, "recording-4", c.upload), c.flags.enabled);
    auto last = p.published().back();
    EXPECT_EQ(last["phase"], c.phase) << c.phase;
    EXPECT_EQ(last["reflect"], c.reflect) << c.phase;
    EXPECT_EQ(last["family"].is_string(), c.family) << c.phase;
  }
}

// The capture listener's stop races with changes of the session flags: the stop must be decided
// on the flags its own step sees, or a stop read as enabled but stepped after a disable opens the
// client question on a flow that is off.
TEST(AfterStopFlow, AStopIsDecidedOnTheFlagsOfItsOwnStep) {
  Program p;
  auto& f = flow(*p.app);
  std::atomic<bool> done{false};
  // All three writes happen under one lock, so a stop that takes the lock once sees a matching
  // set. The phase is put back to Live each time because a stop in any other phase changes
  // nothing, and ask_client stays true so that an enabled stop always leads to AskClient.
  std::thread flipper([&] {
    while (!done) {
      {
        std::lock_guard lock(f.mu);
        f.session.enabled = !f.session.enabled;
        f.session.ask_client = true;
        f.state.phase = Phase::Live;
      }
      std::this_thread::yield();
    }
  });
  // 60 batches of 500 lines make 30000 stops to race against the flipper. Each queue is closed
  // before the listener runs, so the listener, called on this thread, comes to an end and returns.
  for (int batch = 0; batch < 60; ++batch) {
    auto lines = std::make_shared<platform::ChildEvents>();
    for (int i = 0; i < 500; ++i)
      lines->push({platform::ChildEvent::Kind::Stdout, "STATUS stopped", std::nullopt});
    lines->close();
    recording::run_capture_listener(*p.app, lines, "recording-1", false);
  }
  done = true;
  // The flipper uses f and done by reference, so it has to be joined before they go out of scope.
  flipper.join();
  auto logs = p.logs->messages("vantor::capture");
  auto count = [&](const std::string& m) { return std::count(logs.begin(), logs.end(), m); };
  // The first two counts show that stops met both settings; without them the last check could pass
  // because the race never happened. The forbidden line is a stop that asked for a client on one
  // reading of the flag and was logged with another.
  EXPECT_GT(count("after_stop phase=AskClient enabled=true"), 0);
  EXPECT_GT(count("after_stop phase=Hidden enabled=false"), 0);
  EXPECT_EQ(count("after_stop phase=AskClient enabled=false"), 0);
}

TEST(AfterStopFlow, TickBeforeTimeoutPublishesNothingTheExpiringTickOnce) {
  Program p;
  p.clock->set_blocking_sleep(true);
  p.report(
      {{"type", "configureDefault"}, {"enabled", true}, {"askClient", false}, {"reflect", false}});
  after_stop_recording_started(*p.app);
  feed_after_stop_event(*p.app, ev::Stopped{"recording-7", true, false, false});  // Saving, 20 s
  // Taken after the stop, so that only what the ticks publish is counted.
  size_t before = p.published().size();
  for (size_t i = 1; i <= 79; ++i) {  // 79 ticks of 250 ms: 19.75 s
    // The clock may only move once the worker is in its i-th sleep. Advancing earlier would let
    // time pass before that sleep began, and the ticks would no longer match the steps counted
    // here.
    p.clock->wait_for_sleep_count(i);
    p.clock->advance(std::chrono::milliseconds(250));
  }
  // Reaching the 80th sleep means that the 79th tick has been fully handled, so a wrong
  // publication would already be there.
  p.clock->wait_for_sleep_count(80);
  EXPECT_EQ(p.published().size(), before);
  // This completes 80 * 250 = 20000 ms, the timeout of Saving.
  p.clock->advance(std::chrono::milliseconds(250));
  p.clock->wait_for_sleep_count(81);  // the worker went round once more: Background is timed too
  ASSERT_EQ(p.published().size(), before + 1);
  EXPECT_EQ(p.published().back()["phase"], "background");
}

TEST(AfterStopFlow, WorkerRunsTheTimedPhasesOutAndEnds) {
  Program p;
  p.report(
      {{"type", "configureDefault"}, {"enabled", true}, {"askClient", false}, {"reflect", false}});
  after_stop_recording_started(*p.app);
  feed_after_stop_event(*p.app, ev::Stopped{"recording-7", false, false, false});
  p.app->pool().wait_idle();  // the worker ticks on the fake clock until the flow is hidden
  auto pub = p.published();
  // Live, SavedLocal and Hidden: the ticks between them change nothing and publish nothing.
  ASSERT_EQ(pub.size(), 3u);
  EXPECT_EQ(pub[1]["phase"], "savedLocal");
  EXPECT_EQ(pub[2]["phase"], "hidden");
  // SavedLocal lasts 6 s: the worker's ticks reached exactly that point.
  EXPECT_EQ(pub[2]["sinceMs"].get<uint64_t>() - pub[1]["sinceMs"].get<uint64_t>(), 6000u);
  EXPECT_FALSE(flow(*p.app).worker_running.load());
}

TEST(AfterStopFlow, ConcurrentReportsGiveConsecutiveRevisionsAndOneWorker) {
  Program p;
  p.clock->set_blocking_sleep(true);
  p.report(
      {{"type", "configureDefault"}, {"enabled", true}, {"askClient", true}, {"reflect", false}});
  after_stop_recording_started(*p.app);
  feed_after_stop_event(*p.app, ev::Stopped{"recording-1", false, true, false});
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 1000; ++i) {
        // A fresh Report each time keeps the family of a raiseAsk out of the dismiss or assigned
        // that follows. Adding t to i starts neighbouring threads on different kinds, so that
        // different reports meet.
        Report r;
        if ((i + t) % 3 == 0) {
          r.type = "raiseAsk";
          r.family = "recording-1";
        } else if ((i + t) % 3 == 1) {
          r.type = "dismiss";
        } else {
          r.type = "assigned";
        }
        apply_after_stop_report(*p.app, r, std::nullopt);
      }
    });
  }
  for (auto& t : threads) t.join();
  // The clock has not moved, so every worker ever started is still asleep in its first tick:
  // the clock counts them.
  p.clock->wait_for_sleep_count(1);
  // This is the highest number asleep at once, so a second worker would show even if it had ended
  // since.
  EXPECT_EQ(p.clock->most_sleeping(), 1u);
  // The worker must be released before the wait below, or it would sleep on and the pool would
  // never be idle.
  p.clock->set_blocking_sleep(false);
  p.app->pool().wait_idle();
  std::vector<uint64_t> revs;
  for (const auto& j : p.published()) revs.push_back(j["rev"].get<uint64_t>());
  // Threads may publish in another order than they took their revisions, so the numbers are
  // checked as a set: 1, 2, 3 with no gap and no repeat.
  std::sort(revs.begin(), revs.end());
  ASSERT_FALSE(revs.empty());
  for (size_t i = 0; i < revs.size(); ++i) EXPECT_EQ(revs[i], i + 1) << "gap or duplicate";
  // The state ends on the last published revision, so no change went unpublished.
  EXPECT_EQ(current_state(*p.app).rev, revs.back());
}

TEST(AfterStopFlow, GenerationRule) {
  Program p;
  auto& gen = p.app->states().get<widget::WidgetGeneration>();
  // With 4 current, both 0 and 3 are out of date.
  gen.current = 4;
  Json def = {
      {"type", "configureDefault"}, {"enabled", true}, {"askClient", true}, {"reflect", true}};
  // A dropped report still answers with null and no error, so only the flow's state shows the
  // difference.
  EXPECT_TRUE(p.report(def, 0).json.is_null());  // dropped
  EXPECT_FALSE(flow(*p.app).default_enabled.load());
  p.report(def, 3);  // a rebuilt widget's stale generation
  EXPECT_FALSE(flow(*p.app).default_enabled.load());
  // configureDefault may come without a generation, unlike configure below, which is then dropped.
  p.report(def);
  EXPECT_TRUE(flow(*p.app).default_enabled.load());
  Json conf = {{"type", "configure"}, {"enabled", true}, {"askClient", false}, {"reflect", true}};
  p.report(conf);  // configure needs a generation
  EXPECT_FALSE(session_flags(*p.app).enabled);
  p.report(conf, 4);
  EXPECT_TRUE(session_flags(*p.app).enabled);
  EXPECT_TRUE(session_flags(*p.app).reflect);
  p.report({{"type", "stoppedHere"}}, 4);
  EXPECT_TRUE(session_flags(*p.app).stopped_here);
  EXPECT_TRUE(p.published().empty()) << "flag reports publish nothing";
}

TEST(AfterStopFlow, RaiseAskRaisesTheWidgetEvenWhenNothingChanged) {
  Program p;
  p.clock->set_blocking_sleep(true);
  p.report({{"type", "raiseAsk"}, {"family", "recording-3"}});
  p.app->pump();
  EXPECT_NE(p.app->get_window("widget"), nullptr);
  EXPECT_EQ(p.published().size(), 1u);
  // Only the window is hidden; the flow still stands in AskClient. The second raiseAsk therefore
  // changes no state and publishes nothing, yet has to bring the window back.
  ASSERT_TRUE(p.app->get_window("widget")->hide().ok());
  p.report({{"type", "raiseAsk"}, {"family", "recording-9"}});
  p.app->pump();
  EXPECT_TRUE(*p.app->get_window("widget")->is_visible());
  EXPECT_EQ(p.published().size(), 1u);
}

TEST(AfterStopFlow, HidingClosesTheWidgetOncePerGeneration) {
  Program p;
  p.clock->set_blocking_sleep(true);
  p.report({{"type", "raiseAsk"}, {"family", "recording-3"}});
  p.app->pump();
  ASSERT_NE(p.app->get_window("widget"), nullptr);
  // Dismissing the client question takes the flow to Hidden, and that is what closes the window.
  p.report({{"type", "dismiss"}});
  p.app->pump();
  EXPECT_EQ(p.app->get_window("widget"), nullptr);
}

TEST(AfterStopReport, ParseErrors) {
  Program p;
  struct Case {
    Json report;
    std::string reason;
  } cases[] = {
      {{{"type", "nope"}}, "unknown variant `nope`, expected one of"},
      {Json::object(), "missing field `type`"},
      {{{"type", "upload"}, {"family", "recording-1"}, {"outcome", "lost"}},
       "unknown variant `lost`"},
      {{{"type", "upload"}, {"outcome", "saved"}}, "missing field `family`"},
      {{{"type", "shortAnswer"}, {"save", "yes"}},
       "invalid type: string \"yes\", expected a boolean"},
      {{{"type", "configure"}, {"enabled", true}, {"askClient", true}}, "missing field `reflect`"},
      {{{"type", "raiseAsk"}, {"family", 5}}, "invalid type: integer `5`, expected a string"},
      {Json::array(), "invalid type: sequence, expected a map"},
  };
  for (const auto& c : cases) {
    auto r = p.report(c.report);
    // rfind with position 0 is a test for a prefix, so a reason may stop early, as after "expected
    // one of", without listing every variant.
    EXPECT_EQ(
        r.error.rfind("invalid args `report` for command `after_stop_report`: " + c.reason, 0), 0u)
        << r.error;
  }
  Json bad_gen = {{"report", {{"type", "dismiss"}}}, {"generation", "x"}};
  EXPECT_EQ(p.app->invoke_wait("main", "after_stop_report", bad_gen).error,
            "invalid args `generation` for command `after_stop_report`: invalid type: string "
            "\"x\", expected u64");
  // None of the refused reports reached the flow.
  EXPECT_TRUE(p.published().empty());
  // Unknown keys are ignored; "type" may stand anywhere.
  EXPECT_TRUE(p.report({{"x", 1}, {"type", "dismiss"}}).json.is_null());
}

// The front end's JSON text: a key of the report given twice is refused whichever value would
// have counted; an unknown key given twice is ignored like any unknown key.
TEST(AfterStopReport, AKnownKeyGivenTwiceIsRefused) {
  Program p;
  // Sends raw text because a Json object holds a key only once, so the repeated key would be gone
  // before the command saw it.
  auto send = [&](const std::string& text) {
    return p.app->invoke_wait("main", "after_stop_report", shell::Bytes(text.begin(), text.end()),
                              {{"content-type", "application/json"}});
  };
  struct Case {
    std::string text;
    std::string key;
  } cases[] = {
      {R"({"report":{"type":"upload","family":"recording-1","outcome":"saved","outcome":"failed"}})",
       "outcome"},
      {R"({"report":{"type":"dismiss","family":"recording-1","type":"raiseAsk"}})", "type"},
      {R"({"report":{"type":"shortAnswer","save":true,"save":false}})", "save"},
      {R"({"report":{"type":"configureDefault","enabled":true,"askClient":true,"reflect":true,)"
       R"("enabled":false}})",
       "enabled"},
      {R"({"report":{"family":"recording-1","type":"raiseAsk","family":"recording-2"}})", "family"},
  };
  for (const auto& c : cases) {
    auto r = send(c.text);
    EXPECT_EQ(r.error, "invalid args `report` for command `after_stop_report`: duplicate field `" +
                           c.key + "`")
        << c.text;
  }
  EXPECT_TRUE(p.published().empty());
  // Neither the first value, true, nor the second took effect.
  EXPECT_FALSE(flow(*p.app).default_enabled.load());
  // A null generation is accepted, unlike the string refused in the test above.
  auto ok = send(R"({"report":{"x":1,"type":"dismiss","x":2},"generation":null})");
  EXPECT_FALSE(ok.is_error()) << ok.error;
  EXPECT_TRUE(ok.json.is_null());
}
