// Setup, the app menu, window events, the main-window reveal and deep links, on the headless
// shell.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "core/log.hpp"
#include "desktop/app_menu.hpp"
#include "desktop/deep_links.hpp"
#include "desktop/meeting_settings_startup.hpp"
#include "desktop/reveal.hpp"
#include "desktop/run.hpp"
#include "desktop/setup.hpp"
#include "desktop/window_events.hpp"
#include "meeting_detect/state.hpp"
#include "perf_telemetry/perf_flags.hpp"
#include "recording/states.hpp"
#include "settings/settings_writer.hpp"
#include "shell/headless/headless_app.hpp"
#include "tests/support/temp_dir.hpp"
#include "tray/timer.hpp"

namespace vantor::desktop {
namespace {

namespace fs = std::filesystem;
using shell::HeadlessApp;
using shell::HeadlessWindow;

using vantor::testing::TempDir;

// Gives a test one or more headless apps with a hidden main window and a widget, all on one
// scratch folder and one fake clock. Reveal threads and apps are kept here so that TearDown can
// end them in the right order.
class ShellTest : public ::testing::Test {
 protected:
  // The flag takes no app, so the tests of one process share it. Left true by an earlier test, it
  // would hold back the automatic reveals that the next one counts.
  void SetUp() override { main_window_revealed().store(false); }

  // Owned by the fixture, so threads a test started end before their app goes.
  HeadlessApp* make_app(std::vector<std::string> args = {"vantor"}) {
    // The raw pointer stays good when a test makes more apps: the vector owns them through
    // unique_ptr, so growing it moves the owners and not the apps.
    auto* app = apps.emplace_back(std::make_unique<HeadlessApp>(
                                      args, AppPaths::at(dir.path / "com.vantor.desktop"), clock))
                    .get();
    // Tests read the theme and meeting states back with get, which ends the process for a type
    // that was never registered.
    app->states().emplace<recording::ThemeState>();
    app->states().emplace<meeting_detect::MeetingDetectState>();
    app->states().emplace<settings::SettingsWriter>();
    // Main starts hidden so that a later show, or its absence, can be seen in `visible` and in the
    // `shows` count.
    auto opts = shell::window_options("main");
    opts.visible = false;
    EXPECT_TRUE(app->create_window(opts).ok());
    EXPECT_TRUE(app->create_window(shell::window_options("widget")).ok());
    return app;
  }
  // Returns a copy of the record, so a test calls this again after each step to see new counts.
  // The app must have a main window, since its pointer is dereferenced directly.
  static HeadlessWindow::Record main_of(HeadlessApp& app) {
    return static_cast<HeadlessWindow&>(*app.get_window("main")).record();
  }
  // Keeps the menu action events among all those delivered to one window, in order, as compact
  // JSON text. An empty result means that the window got no such event.
  static std::vector<std::string> menu_events(HeadlessApp& app, const std::string& label) {
    std::vector<std::string> out;
    for (const auto& e : app.delivered(label))
      if (e.event == kMenuActionEvent) out.push_back(e.payload.dump());
    return out;
  }

  // The default steps, with the reveal thread joinable so the app outlives it.
  SetupSteps steps() {
    auto s = default_setup_steps();
    // The thread holds a reference to the app, and `threads` keeps it joinable. A test whose app
    // is a local variable must therefore join it before that variable goes out of scope.
    s.delayed_reveal_thread = [this](shell::App& app) {
      threads.emplace_back([&app] { reveal_main_delay_thread(app); });
    };
    // The detection loop runs for the program's life; its own tests cover it.
    s.meeting_detection_thread = [](shell::App&) {};
    return s;
  }
  void TearDown() override {
    // The joins come before the app clean-up because these threads still use their apps. A
    // std::thread destroyed while joinable would also end the whole test program.
    for (auto& t : threads) t.join();
    // The tray's threads hold the app, and set-up's recovery scan runs on the pool: end them
    // before the app goes.
    for (auto& a : apps) {
      tray::stop_tray_timer(*a);
      a->pool().wait_idle();
    }
  }

  // Members are destroyed in reverse order: threads, apps, clock and then the folder, so the
  // folder outlives the apps whose data paths lie in it.
  TempDir dir;
  // Time moves when a test advances it or a sleeper sleeps on it, so a delay of seconds costs no
  // real waiting and can be measured exactly.
  std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
  std::vector<std::unique_ptr<HeadlessApp>> apps;
  std::vector<std::thread> threads;
};

// ---------------- setup ----------------

SetupSteps traced(std::vector<std::string>& trace, SetupSteps s) {
  // The wrapper notes the name before it runs the step, so a step that fails is still in the
  // trace. It copies the step, so assigning the result back to the same field does not make it
  // call itself. The trace vector is held by reference and must outlive the steps.
  auto wrap = [&trace](std::string name, auto fn) {
    return [&trace, name, fn](shell::App& app) {
      trace.push_back(name);
      return fn(app);
    };
  };
  s.load_perf_flags = wrap("perf_flags", s.load_perf_flags);
  s.app_menu = wrap("app_menu", s.app_menu);
  s.tray_and_listeners = wrap("tray", s.tray_and_listeners);
  s.recovery = wrap("recovery", s.recovery);
  s.meeting_settings = wrap("meeting_settings", s.meeting_settings);
  s.meeting_detection_thread = wrap("meeting_thread", s.meeting_detection_thread);
  s.theme = wrap("theme", s.theme);
  s.delayed_reveal_thread = wrap("reveal_thread", s.delayed_reveal_thread);
  s.deep_links = wrap("deep_links", s.deep_links);
  return s;
}

TEST_F(ShellTest, SetupRunsItsStepsInOrder) {
  auto app = make_app();
  std::vector<std::string> trace;
  ASSERT_TRUE(setup_app(*app, traced(trace, steps())).ok());
  EXPECT_EQ(trace, (std::vector<std::string>{"perf_flags", "app_menu", "tray", "recovery",
                                             "meeting_settings", "meeting_thread", "theme",
                                             "reveal_thread", "deep_links"}));
}

TEST_F(ShellTest, AutostartSetupStartsNoReveal) {
  auto app = make_app({"vantor", "--autostarted"});
  std::vector<std::string> trace;
  ASSERT_TRUE(setup_app(*app, traced(trace, steps())).ok());
  // The list is the normal order with reveal_thread left out; the other steps still run for an
  // autostarted launch.
  EXPECT_EQ(trace, (std::vector<std::string>{"perf_flags", "app_menu", "tray", "recovery",
                                             "meeting_settings", "meeting_thread", "theme",
                                             "deep_links"}));
  // A finished load of main is the other automatic way to a reveal, so it is tried too: leaving
  // out the delay thread alone would not keep the window hidden.
  app->handle_page_load({"main", "app://localhost/", true});
  app->pump();
  EXPECT_FALSE(main_of(*app).visible);
  EXPECT_EQ(main_of(*app).shows, 0);
}

TEST_F(ShellTest, FailedTraySetupEndsSetupWithItsError) {
  auto app = make_app();
  std::vector<std::string> trace;
  auto s = steps();
  // Replaced before traced() wraps it, so the failing step still records "tray". Recovery and the
  // steps after it must then be missing from the trace.
  s.tray_and_listeners = [](shell::App&) -> Status { return error("tray_icon_failed"); };
  auto st = setup_app(*app, traced(trace, s));
  ASSERT_FALSE(st.ok());
  EXPECT_EQ(st.code(), "tray_icon_failed");
  EXPECT_EQ(trace, (std::vector<std::string>{"perf_flags", "app_menu", "tray"}));
  EXPECT_EQ(app->menus().count("main"), 1u);  // the menu was already attached
}

TEST_F(ShellTest, SetupEffects) {
  // The files have to be in the data folder before setup_app runs, as its steps load the flags,
  // theme and meeting settings from there.
  fs::create_directories(dir.path / "com.vantor.desktop");
  std::ofstream(dir.path / "com.vantor.desktop" / "perf-flags.json")
      << "{\"vantor-perf-lowmem\":true}";
  std::ofstream(dir.path / "com.vantor.desktop" / "theme.json") << "{\"dark\":true}";
  std::ofstream(dir.path / "com.vantor.desktop" / "meeting-detection.json")
      << "{\"enabled\":false,\"mutedSources\":[\"zoom\"]}";
  auto app = make_app();
  ASSERT_TRUE(setup_app(*app, steps()).ok());
  EXPECT_TRUE(perf_telemetry::perf_flag(perf_telemetry::PerfFlag::Lowmem));
  EXPECT_EQ(app->menus().at("main").size(), 4u);
  EXPECT_TRUE(app->states().get<recording::ThemeState>().snapshot());
  // The dark theme reaches the window as well as the state: its background becomes an opaque
  // near-black.
  EXPECT_EQ(main_of(*app).background, (std::array<uint8_t, 4>{10, 10, 10, 255}));
  auto m = app->states().get<meeting_detect::MeetingDetectState>().snapshot();
  EXPECT_FALSE(m.enabled);
  EXPECT_EQ(m.muted, (std::set<std::string>{"zoom"}));
  // The delayed reveal (a fake clock lets its sleep pass at once) and the deep-link listener.
  for (int i = 0; i < 200 && main_of(*app).shows == 0; ++i) {
    // The reveal comes from another thread, so the loop pumps the app and then gives that thread 5
    // ms. With 200 turns it sleeps for about a second at most before the check below fails.
    app->pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(main_of(*app).shows, 1);
  // The delayed reveal does not un-minimize, so a count of 1 here can come from the deep link
  // alone and proves that set-up installed its listener.
  EXPECT_TRUE(app->emit(kDeepLinkEvent, shell::Json::array({"vantor://auth/cb"})).ok());
  app->pump();
  EXPECT_EQ(main_of(*app).unminimizes, 1);
}

TEST_F(ShellTest, SetupWithoutMainWindowSucceedsWithoutMenuOrTheme) {
  HeadlessApp app({"vantor"}, AppPaths::at(dir.path / "com.vantor.desktop"), clock);
  app.states().emplace<recording::ThemeState>();
  // The system prefers dark so that the false expected below means something: with a light
  // preference, ThemeState would be false whether or not the theme step had done its work.
  app.set_prefers_dark(true);
  ASSERT_TRUE(setup_app(app, steps()).ok());
  // Joined here and not in TearDown, because this app is a local that is gone by then. Clearing
  // the list keeps TearDown from joining the same threads again, which would throw.
  for (auto& t : threads) t.join();
  threads.clear();
  app.pump();
  EXPECT_TRUE(app.menus().empty());
  EXPECT_FALSE(app.states().get<recording::ThemeState>().snapshot());
  // This app is not the fixture's: end its tray threads and pool work before it goes.
  tray::stop_tray_timer(app);
  app.pool().wait_idle();
}

TEST_F(ShellTest, AssembleInstallsTheHandlers) {
  auto app = make_app();
  Dispatcher d;
  assemble(*app, d);
  // From here on the events enter through the app and its window, not by calling the handlers
  // directly, so a handler that assemble() did not install would be noticed.
  app->handle_menu("app:about");
  EXPECT_EQ(menu_events(*app, "widget"), std::vector<std::string>{"{\"action\":\"about\"}"});
  // The close call itself succeeds, yet the window is still there afterwards, since the installed
  // handler turns a close of main into a hide.
  ASSERT_TRUE(app->get_window("main")->close().ok());
  EXPECT_FALSE(static_cast<HeadlessWindow&>(*app->get_window("main")).destroyed());
  app->handle_page_load({"main", "app://localhost/", true});
  // There is no pump before this check: the page-load reveal has happened by the time
  // handle_page_load returns.
  EXPECT_EQ(main_of(*app).shows, 1);
}

// ---------------- menu ----------------

TEST(AppMenu, ShapeIdsTextsAndAccelerator) {
  auto menu = build_app_menu();
  ASSERT_EQ(menu.size(), 4u);
  std::vector<std::string> tops;
  for (const auto& m : menu) {
    tops.push_back(m.text);
    EXPECT_TRUE(m.id.empty());
  }
  EXPECT_EQ(tops, (std::vector<std::string>{"Vantor", "Edit", "View", "Window"}));
  // Flattens one menu level to text: an entry with children becomes its bracketed label, such as
  // "[Theme]", and a leaf becomes its id. Leaves without an id show as empty strings, so their
  // places are checked too.
  auto ids = [](const std::vector<shell::MenuItem>& items) {
    std::vector<std::string> out;
    for (const auto& i : items) out.push_back(i.children.empty() ? i.id : "[" + i.text + "]");
    return out;
  };
  const auto& app = menu[0].children;
  EXPECT_EQ(ids(app),
            (std::vector<std::string>{"app:about", "app:check_updates", "app:whats_new", "",
                                      "[Languages]", "[Theme]", "", "app:sign_out", "", "std:hide",
                                      "std:hide_others", "std:show_all", "", "app:quit"}));
  // The escapes are the three UTF-8 bytes of the single ellipsis character, so a label ending in
  // three full stops would fail.
  EXPECT_EQ(app[1].text, "Check for Updates\xE2\x80\xA6");
  EXPECT_EQ(app[2].text, "What's New");
  // Entries without an id count in these indexes: four of them come before Quit, which puts it at
  // 13 in a list of fourteen.
  EXPECT_EQ(app[13].text, "Quit Vantor");
  EXPECT_EQ(app[13].accelerator, "Ctrl+Q");
  EXPECT_EQ(
      ids(app[4].children),
      (std::vector<std::string>{"app:locale:en", "app:locale:ru", "app:locale:es", "app:locale:pt",
                                "app:locale:fr", "app:locale:de", "app:locale:uk"}));
  EXPECT_EQ(app[4].children[6].text, "Ukrainian");
  EXPECT_EQ(ids(app[5].children), (std::vector<std::string>{"app:theme:light", "app:theme:dark"}));
  EXPECT_EQ(ids(menu[1].children),
            (std::vector<std::string>{"std:undo", "std:redo", "", "std:cut", "std:copy",
                                      "std:paste", "std:select_all"}));
  EXPECT_EQ(ids(menu[2].children), std::vector<std::string>{"app:toggle_sidebar"});
  EXPECT_EQ(menu[2].children[0].text, "Hide/Show Sidebar");
  EXPECT_EQ(ids(menu[3].children),
            (std::vector<std::string>{"std:minimize", "std:fullscreen", "std:close_window"}));
}

TEST_F(ShellTest, MenuIdsSendTheirExactPayloadToEveryWindow) {
  // The payloads are compared as text, so key order and spacing count. The quit entry and the
  // "std:" entries are left out because they act on the main window, which the tests below cover.
  const std::pair<const char*, const char*> table[] = {
      {"app:about", "{\"action\":\"about\"}"},
      {"app:check_updates", "{\"action\":\"check_updates\"}"},
      {"app:whats_new", "{\"action\":\"whats_new\"}"},
      {"app:locale:en", "{\"action\":\"locale\",\"locale\":\"en\"}"},
      {"app:locale:ru", "{\"action\":\"locale\",\"locale\":\"ru\"}"},
      {"app:locale:es", "{\"action\":\"locale\",\"locale\":\"es\"}"},
      {"app:locale:pt", "{\"action\":\"locale\",\"locale\":\"pt\"}"},
      {"app:locale:fr", "{\"action\":\"locale\",\"locale\":\"fr\"}"},
      {"app:locale:de", "{\"action\":\"locale\",\"locale\":\"de\"}"},
      {"app:locale:uk", "{\"action\":\"locale\",\"locale\":\"uk\"}"},
      {"app:theme:light", "{\"action\":\"theme\",\"theme\":\"light\"}"},
      {"app:theme:dark", "{\"action\":\"theme\",\"theme\":\"dark\"}"},
      {"app:sign_out", "{\"action\":\"sign_out\"}"},
      {"app:toggle_sidebar", "{\"action\":\"toggle_sidebar\"}"},
  };
  auto app = make_app();
  std::vector<shell::Json> heard;
  // A listener inside the program hears the event apart from the windows. It must hear it once per
  // click, although two windows receive it.
  app->listen(kMenuActionEvent, [&](const shell::Json& p) { heard.push_back(p); });
  for (const auto& [id, payload] : table) {
    // Deliveries pile up in the app, so without this the second id would find two payloads for
    // each window instead of one.
    app->clear_delivered();
    heard.clear();
    on_menu_event(*app, id);
    EXPECT_EQ(menu_events(*app, "main"), std::vector<std::string>{payload}) << id;
    EXPECT_EQ(menu_events(*app, "widget"), std::vector<std::string>{payload}) << id;
    ASSERT_EQ(heard.size(), 1u) << id;
  }
  EXPECT_EQ(main_of(*app).shows, 0);  // no item acts natively
  EXPECT_FALSE(main_window_revealed());
}

TEST_F(ShellTest, UnknownIdsDoNothing) {
  auto app = make_app();
  // These are near misses: wrong case, a locale not on the menu, a theme without its value, an
  // empty id, another prefix and a trailing space. Ids are matched whole, with no trimming or case
  // folding.
  for (const char* id : {"app:Quit", "app:locale:it", "app:theme", "", "tray:open", "app:about "})
    on_menu_event(*app, id);
  EXPECT_TRUE(app->delivered().empty());
  EXPECT_FALSE(main_window_revealed());
}

TEST_F(ShellTest, QuitHidesMainAndTellsOnlyTheMainWindow) {
  auto app = make_app();
  // Shown first, so that the hidden state checked below is the work of the quit entry and not of
  // how the fixture made the window.
  ASSERT_TRUE(app->get_window("main")->show().ok());
  on_menu_event(*app, "app:quit");
  EXPECT_FALSE(main_of(*app).visible);
  EXPECT_EQ(menu_events(*app, "main"),
            std::vector<std::string>{"{\"action\":\"quit_to_menubar\"}"});
  EXPECT_TRUE(menu_events(*app, "widget").empty());
  EXPECT_TRUE(main_window_revealed());
  EXPECT_FALSE(app->quit_code().has_value());  // the program keeps running
}

TEST_F(ShellTest, QuitWithoutMainWindowStillSetsTheFlagAndEmits) {
  // This app has no windows at all, so there is nothing to hide and no window record to read; the
  // listener is what shows that the event was still sent.
  HeadlessApp app({"vantor"}, AppPaths::at(dir.path), clock);
  std::vector<shell::Json> heard;
  app.listen(kMenuActionEvent, [&](const shell::Json& p) { heard.push_back(p); });
  on_menu_event(app, "app:quit");
  EXPECT_TRUE(main_window_revealed());
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].dump(), "{\"action\":\"quit_to_menubar\"}");
}

TEST_F(ShellTest, StandardEntriesActOnTheMainWindow) {
  auto app = make_app();
  // Nine ids go in but six edits are expected: the hide, hide-others and show-all entries leave
  // nothing in the list of edits.
  for (const char* id : {"std:undo", "std:redo", "std:cut", "std:copy", "std:paste",
                         "std:select_all", "std:hide", "std:hide_others", "std:show_all"})
    on_menu_event(*app, id);
  EXPECT_EQ(main_of(*app).edits,
            (std::vector<std::string>{"Undo", "Redo", "Cut", "Copy", "Paste", "SelectAll"}));
  on_menu_event(*app, "std:minimize");
  EXPECT_TRUE(main_of(*app).minimized);
  on_menu_event(*app, "std:fullscreen");
  EXPECT_TRUE(main_of(*app).fullscreen);
  EXPECT_TRUE(app->delivered().empty());
}

// ---------------- window events ----------------

TEST_F(ShellTest, ClosingMainHidesItOtherWindowsClose) {
  auto app = make_app();
  ASSERT_TRUE(app->get_window("main")->show().ok());
  // The event is a named variable because the handler answers through it: close_prevented, read
  // below, tells the shell to keep the window.
  shell::WindowEvent close_main{shell::WindowEvent::Kind::CloseRequested, "main"};
  on_window_event(*app, close_main);
  EXPECT_TRUE(close_main.close_prevented);
  EXPECT_FALSE(main_of(*app).visible);
  for (const char* label : {"tray", "widget", "overlay", "vaxo-chat", "privacy-reminder-toast"}) {
    // The fixture creates just main and widget, so most of these labels have no window. The
    // handler decides by the label in the event and needs no window to let a close go ahead.
    shell::WindowEvent ev{shell::WindowEvent::Kind::CloseRequested, label};
    on_window_event(*app, ev);
    EXPECT_FALSE(ev.close_prevented) << label;
  }
}

TEST_F(ShellTest, MainGainingFocusIsLoggedEachTime) {
  auto sink = std::make_shared<log::MemorySink>();
  log::install(sink);
  auto app = make_app();
  using K = shell::WindowEvent::Kind;
  // The first and fifth events are the ones that count, being both Focused and for main, hence two
  // log lines. Losing focus, moving, a theme change and the widget's focus add nothing.
  const std::pair<K, const char*> events[] = {{K::Focused, "main"},   {K::Unfocused, "main"},
                                              {K::Focused, "widget"}, {K::Moved, "main"},
                                              {K::Focused, "main"},   {K::ThemeChanged, "main"}};
  for (const auto& [kind, label] : events) {
    shell::WindowEvent ev{kind, label};
    on_window_event(*app, ev);
    EXPECT_FALSE(ev.close_prevented);
  }
  // The sink is installed for the process and not for one app, so it is taken out before the test
  // ends; what it gathered can still be read.
  log::uninstall();
  EXPECT_EQ(sink->messages("vantor::capture"),
            (std::vector<std::string>{"main_focused", "main_focused"}));
}

// ---------------- reveal ----------------

void run_delay_thread(shell::App& app) {
  // Runs the delay on a second thread and waits for its end. The callers that look for a change in
  // the window pump the app afterwards, before they read its record.
  std::thread t([&app] { reveal_main_delay_thread(app); });
  t.join();
}

TEST_F(ShellTest, PageLoadAtOneSecondRevealsAndTheDelayDoesNothing) {
  auto app = make_app();
  const auto start = clock->now();
  clock->advance(std::chrono::seconds(1));
  app->handle_page_load({"main", "app://localhost/", false});  // started: ignored
  EXPECT_EQ(main_of(*app).shows, 0);
  on_main_page_load(*app, {"main", "app://localhost/", true});
  EXPECT_EQ(main_of(*app).shows, 1);
  EXPECT_EQ(main_of(*app).focuses, 1);
  run_delay_thread(*app);
  // One second advanced above plus the three slept is four, so the thread slept its full time even
  // though the page load had already revealed the window.
  EXPECT_EQ(clock->now() - start, std::chrono::seconds(4));  // slept its 3 s
  app->pump();
  EXPECT_EQ(main_of(*app).shows, 1);
}

TEST_F(ShellTest, PageLoadAtFiveSecondsComesAfterTheDelayedReveal) {
  auto app = make_app();
  on_main_page_load(*app, {"widget", "app://localhost/widget/", true});  // not main
  run_delay_thread(*app);
  app->pump();
  EXPECT_TRUE(main_of(*app).visible);
  EXPECT_EQ(main_of(*app).shows, 1);
  EXPECT_EQ(main_of(*app).unminimizes, 0);  // this path does not un-minimize
  // Three seconds slept and two more put this first load of main at five seconds, after the
  // delayed reveal has shown the window.
  clock->advance(std::chrono::seconds(2));
  on_main_page_load(*app, {"main", "app://localhost/", true});
  // Hidden by hand so that a second reveal could not go unseen: if the reload revealed again, the
  // window would be visible and the count would be 2.
  ASSERT_TRUE(app->get_window("main")->hide().ok());
  on_main_page_load(*app, {"main", "app://localhost/", true});  // a reload
  EXPECT_EQ(main_of(*app).shows, 1);
  EXPECT_FALSE(main_of(*app).visible);
}

TEST_F(ShellTest, AutostartLaunchIsNeverRevealedAutomatically) {
  auto app = make_app({"vantor", "--autostarted"});
  on_main_page_load(*app, {"main", "app://localhost/", true});
  EXPECT_EQ(main_of(*app).shows, 0);
  // The flag stays false, so what holds the window back here is the launch argument and not a
  // reveal marked as already done.
  EXPECT_FALSE(main_window_revealed());
}

TEST_F(ShellTest, QuitBeforeThreeSecondsKeepsTheWindowHidden) {
  auto app = make_app();
  clock->advance(std::chrono::seconds(1));
  // Quit at one second sets the revealed flag, so both the delay, which ends at four seconds, and
  // the later page load take the reveal as done and leave the window hidden.
  on_menu_event(*app, "app:quit");
  run_delay_thread(*app);
  app->pump();
  on_main_page_load(*app, {"main", "app://localhost/", true});
  EXPECT_EQ(main_of(*app).shows, 0);
  EXPECT_FALSE(main_of(*app).visible);
}

// ---------------- deep links ----------------

TEST_F(ShellTest, DeepLinkPayloadTable) {
  struct Case {
    shell::Json payload;
    // Expected count for un-minimize, show and focus alike. It is at most 1 for one payload, even
    // when two of its links match, as in the second row.
    int reveals;
  };
  const Case cases[] = {
      {shell::Json::array({"vantor://auth/callback#access_token=a.b.c"}), 1},
      {shell::Json::array({"vantor://record/start", "vantor://open/draft/1"}), 1},
      {shell::Json::array({"vantor://elsewhere/x", "vantor://session/abc"}), 1},
      {shell::Json::array({"vantor://u:p@meeting-connect:8080/x?y"}), 1},
      {shell::Json::array({"vantor://settings"}), 1},
      {shell::Json::array({"vantor://elsewhere/x"}), 0},
      {shell::Json::array({"vantor:settings"}), 0},
      {shell::Json::array({"vantor://AUTH/x"}), 0},
      {shell::Json::array({"vantor://open/x", 5}), 0},
      {shell::Json::array({"vantor://open/x", "not a url"}), 0},
      {shell::Json::array({"vantor://open/x", "https://"}), 0},
      {shell::Json::array({"://open"}), 0},
      {shell::Json::array(), 0},
      {shell::Json("vantor://open/x"), 0},
      {shell::Json{{"url", "vantor://open/x"}}, 0},
  };
  for (const auto& c : cases) {
    // A new app for each row starts the counts at 0 with main hidden. The earlier apps stay with
    // the fixture until TearDown.
    auto app = make_app();
    on_deep_link(*app, c.payload);
    app->pump();
    EXPECT_EQ(main_of(*app).unminimizes, c.reveals) << c.payload.dump();
    EXPECT_EQ(main_of(*app).shows, c.reveals) << c.payload.dump();
    EXPECT_EQ(main_of(*app).focuses, c.reveals) << c.payload.dump();
    // The window was hidden, so a reveal tells the front end.
    EXPECT_EQ(menu_events(*app, "main").size(), static_cast<size_t>(c.reveals));
    if (c.reveals) {
      EXPECT_EQ(menu_events(*app, "main")[0], "{\"action\":\"main_revealed\"}");
    }
    EXPECT_TRUE(menu_events(*app, "widget").empty());
  }
}

TEST_F(ShellTest, DeepLinkWhileVisibleSendsNoAction) {
  auto app = make_app();
  ASSERT_TRUE(app->get_window("main")->show().ok());
  on_deep_link(*app, shell::Json::array({"vantor://auth/cb"}));
  app->pump();
  EXPECT_EQ(main_of(*app).unminimizes, 1);
  // One show is the test's own and the other comes from the link, which shows the window even when
  // it is visible. The main_revealed action is tied to the change from hidden, so none is sent.
  EXPECT_EQ(main_of(*app).shows, 2);
  EXPECT_TRUE(menu_events(*app, "main").empty());
}

TEST(UrlParsing, HostsAndRejections) {
  EXPECT_EQ(parse_url("vantor://auth/x")->host, "auth");
  // Schemes are folded to lower case. The https host below is folded as well, while the deep-link
  // table shows that a vantor host in capitals is not.
  EXPECT_EQ(parse_url("VANTOR://open")->scheme, "vantor");
  EXPECT_EQ(parse_url("vantor://[::1]:80/")->host, "[::1]");
  EXPECT_EQ(parse_url("HTTPS://Example.COM/")->host, "example.com");
  // This and the next line parse as URLs but carry no host, which differs from the failures after
  // them, where there is no result at all.
  EXPECT_FALSE(parse_url("vantor:settings")->host);
  EXPECT_FALSE(parse_url("vantor:///path")->host);
  // Rejected whole: a port that is not a number, a scheme that starts with a digit, a line break
  // inside the host, text without a scheme, and empty text.
  EXPECT_FALSE(parse_url("vantor://open:x/"));
  EXPECT_FALSE(parse_url("1vantor://open"));
  EXPECT_FALSE(parse_url("vantor://op\nen"));
  EXPECT_FALSE(parse_url("no scheme"));
  EXPECT_FALSE(parse_url(""));
}

// ---------------- meeting settings at start-up ----------------

TEST(MeetingSettingsStartup, Table) {
  // Stands in for the program's list of sources, so "chrome" and "other" in the table count as
  // unknown and are dropped.
  auto known = [](const std::string& k) { return k == "zoom" || k == "teams" || k == "webex"; };
  struct Case {
    // The settings file's text, or nullopt when there is no file.
    std::optional<std::string> text;
    bool enabled;
    std::set<std::string> muted;
    std::map<std::string, uint32_t> counts;
  };
  // Text that is missing, cut short, not valid UTF-8 or not an object gives the defaults, even if
  // "enabled":false can be read in it. In a good object, a wrong type spoils just its own field or
  // entry. Muted sources lose repeats and unknown names. Counts must be whole numbers that fit 32
  // bits: 4294967295 is kept, while 4294967296, -1, 2.5 and "1" are dropped and not clamped.
  const Case cases[] = {
      {std::nullopt, true, {}, {}},
      {"{\"enabled\":\"no\"}", true, {}, {}},
      {"{\"enabled\":false}", false, {}, {}},
      {"[{\"enabled\":false}]", true, {}, {}},
      {"{\"enabled\":false", true, {}, {}},
      {"{\"enabled\":false,\"x\":\"\xFF\"}", true, {}, {}},
      {"{\"mutedSources\":[\"zoom\",\"chrome\",\"zoom\",5,\"teams\"]}",
       true,
       {"teams", "zoom"},
       {}},
      {"{\"mutedSources\":\"zoom\"}", true, {}, {}},
      {"{\"dismissCounts\":{\"zoom\":3,\"teams\":-1,\"webex\":2.5,\"other\":1}}",
       true,
       {},
       {{"zoom", 3}}},
      {"{\"dismissCounts\":{\"zoom\":4294967296,\"teams\":4294967295,\"webex\":\"1\"}}",
       true,
       {},
       {{"teams", 4294967295u}}},
  };
  for (const auto& c : cases) {
    auto s = parse_startup_meeting_settings(c.text, known);
    EXPECT_EQ(s.enabled, c.enabled) << c.text.value_or("<none>");
    EXPECT_EQ(s.muted, c.muted) << c.text.value_or("<none>");
    EXPECT_EQ(s.dismissals, c.counts) << c.text.value_or("<none>");
  }
}

TEST_F(ShellTest, MeetingSettingsReplaceOnlyTheirPartOfTheState) {
  auto app = make_app();
  // All four fields get values unlike the defaults, so that a field the loader resets can be told
  // from one it leaves alone.
  app->states().get<meeting_detect::MeetingDetectState>().with([](auto& m) {
    m.enabled = false;
    m.onboarding = true;
    m.muted = {"webex"};
    m.dismissals = {{"teams", 9}};
  });
  load_meeting_settings(*app);  // no file: the defaults
  auto m = app->states().get<meeting_detect::MeetingDetectState>().snapshot();
  EXPECT_TRUE(m.enabled);
  EXPECT_TRUE(m.muted.empty());
  EXPECT_TRUE(m.dismissals.empty());
  // Onboarding is not part of the settings file's share of the state; replacing the whole state
  // instead of its three fields would lose it.
  EXPECT_TRUE(m.onboarding);
}

}  // namespace
}  // namespace vantor::desktop
