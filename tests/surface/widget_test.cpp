/*
 * Checks where the recording widget is placed, how its windows are built, replaced and closed, and
 * how the hover poll decides what to tell the page. Placement and single hover steps are plain
 * calculations run from tables; the window tests use a SurfaceProgram and pump its main-thread
 * queue. A successful build raises a generation number, and a close that carries an older number
 * is ignored, so late work from one recording cannot hit the next one's widget. The hover loop
 * feeds window and cursor positions into a HoverState and sleeps for the interval that comes back.
 */
#include <gtest/gtest.h>

#include "fixture.hpp"
#include "widget/generation.hpp"
#include "widget/hover.hpp"
#include "widget/widget_ops.hpp"

namespace vantor::testing {
namespace {

using namespace std::chrono_literals;

// The frame is in physical pixels. The work area equals it, so no desktop bar shifts the expected
// places.
shell::Monitor monitor(shell::Rect frame, double scale) {
  shell::Monitor m;
  m.name = "m";
  m.frame = frame;
  m.work_area = frame;
  m.scale = scale;
  return m;
}

TEST(WidgetPlacement, PrimaryMonitorTopRightWithItsOrigin) {
  struct Case {
    std::optional<shell::Monitor> m;
    std::optional<shell::Point> want;
  };
  // The right edge is made logical, then the widget's width of 232 and a margin of 4 come off:
  // 1920 / 1.25 - 236 = 1300. The monitor's origin counts as well: (3840 + 3840) / 2 - 236 = 3604,
  // and a top of 200 gives 220. A scale of 0 cannot be divided by and gives no place, like a
  // missing monitor.
  const Case cases[] = {
      {monitor({0, 0, 1920, 1080}, 1.25), shell::Point{1300, 20}},
      {monitor({0, 0, 1920, 1080}, 1), shell::Point{1684, 20}},
      {monitor({1920, 0, 2560, 1440}, 1), shell::Point{4244, 20}},
      {monitor({-1280, 200, 1280, 1024}, 1), shell::Point{-236, 220}},
      {monitor({3840, 0, 3840, 2160}, 2), shell::Point{3604, 20}},
      {monitor({0, 0, 1920, 1080}, 0), std::nullopt},
      {std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(widget::monitor_place(c.m), c.want);
}

TEST(WidgetPlacement, OverlayPlaceRightEdgesAndTopsLevel) {
  struct Case {
    widget::OverlayGeometry o;
    std::optional<shell::Point> want;
  };
  // Fields are scale, physical position and physical width. The widget keeps the overlay's right
  // edge and top: an overlay 300 wide at 1500 ends at 1800, so the widget starts at 1800 - 232 =
  // 1568. At scale 2 the values are halved first. Scales of zero or below give no place.
  const Case cases[] = {
      {{1, {1500, 40}, 232}, shell::Point{1500, 40}},
      {{2, {3000, 80}, 464}, shell::Point{1500, 40}},
      {{1, {1500, 40}, 300}, shell::Point{1568, 40}},
      {{0, {1500, 40}, 232}, std::nullopt},
      {{-1, {1500, 40}, 232}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(widget::overlay_place(c.o), c.want);
}

TEST(WidgetWindow, PlaceIsGivenInLogicalPixelsOfAScaledMonitor) {
  // Windows take physical pixels: the logical place (1684, 20) at scale 2 is (3368, 40).
  SurfaceProgram p;
  p.app->set_monitors({monitor({0, 0, 3840, 2160}, 2)});
  widget::build_widget_window(*p.app);
  auto w = p.window("widget");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->record().position, (shell::Point{3368, 40}));
}

TEST(WidgetWindow, BuildPlacesNumbersAndTakesTheOverlaysPlace) {
  SurfaceProgram p;
  p.app->set_monitors({monitor({0, 0, 1920, 1080}, 1)});
  widget::build_widget_window(*p.app);
  auto w = p.window("widget");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->record().position, (shell::Point{1684, 20}));
  EXPECT_EQ(w->options().url, "/widget/");
  EXPECT_EQ(w->options().size, (shell::Size{232, 80}));
  // The widget appears without taking the keyboard from the window the user is in.
  EXPECT_FALSE(w->options().focus);
  EXPECT_FALSE(w->options().decorations);
  EXPECT_TRUE(w->options().always_on_top);
  EXPECT_EQ(p.call("widget_generation").json, 1);

  // A second build while the label is taken fails and changes nothing.
  widget::build_widget_window(*p.app);
  EXPECT_EQ(p.call("widget_generation").json, 1);

  // This overlay is as wide as the widget at scale 1, so the widget takes over exactly its
  // position instead of the monitor's corner.
  auto o = shell::window_options("overlay");
  o.size = {232, 80};
  o.position = shell::Point{1000, 300};
  ASSERT_TRUE(p.app->create_window(o));
  // The flag is read when a window is built: it picks the page of the second widget, while the
  // first was built without it.
  p.set_flag("vantor-perf-light-widget", true);
  widget::rebuild_widget_window(*p.app);
  EXPECT_TRUE(w->destroyed());
  auto w2 = p.window("widget");
  ASSERT_NE(w2, nullptr);
  EXPECT_EQ(w2->record().position, (shell::Point{1000, 300}));
  EXPECT_EQ(w2->options().url, "/widget-lite/");
  EXPECT_EQ(widget::current_generation(*p.app), 2u);
}

TEST(WidgetWindow, RebuildWaitsForNoOneWhenTheOldWindowLingers) {
  SurfaceProgram p;
  // The old widget refuses the close request, as a window whose close is still under way.
  p.keep_open.insert("widget");
  widget::build_widget_window(*p.app);
  auto old = p.window("widget");
  widget::rebuild_widget_window(*p.app);
  // The refused close does not hold up the rebuild. The old window has to be gone by then, because
  // a build fails while its label is taken.
  EXPECT_TRUE(old->destroyed());
  ASSERT_NE(p.window("widget"), nullptr);
  EXPECT_NE(p.window("widget"), old);
  EXPECT_EQ(widget::current_generation(*p.app), 2u);
}

TEST(WidgetWindow, CloseByGenerationOnly) {
  SurfaceProgram p;
  widget::build_widget_window(*p.app);
  p.app->pump();
  // Windows listed here refuse to close, so the test can count the requests while both windows
  // stay alive.
  p.keep_open.insert("widget");
  p.keep_open.insert("vaxo-chat");
  ASSERT_TRUE(p.app->create_window(shell::window_options("vaxo-chat")));
  auto w = p.window("widget");
  auto chat = p.window("vaxo-chat");

  // The open widget has generation 1, so a close for 0 must touch neither the widget nor the chat
  // window.
  widget::close_widget_on_hidden(*p.app, 0);  // stale
  p.app->pump();
  EXPECT_EQ(w->record().close_requests, 0);
  EXPECT_EQ(chat->record().close_requests, 0);

  // Two calls for the same generation lead to one request.
  widget::close_widget_once(*p.app, 1);
  widget::close_widget_once(*p.app, 1);
  EXPECT_EQ(w->record().close_requests, 1);

  // The generation matches, so the chat window gets its request although the widget's single close
  // is already used up.
  widget::close_widget_on_hidden(*p.app, 1);
  p.app->pump();
  EXPECT_EQ(w->record().close_requests, 1);  // this generation was closed already
  EXPECT_EQ(chat->record().close_requests, 1);

  // After a stop: the current generation's widget, once, and the chat window.
  p.keep_open.clear();
  // Nothing refuses a close any more, so a widget that survives this was not asked again.
  widget::refresh_widget_window(*p.app);
  p.app->pump();
  EXPECT_FALSE(w->destroyed());  // generation 1 had its close
  EXPECT_TRUE(chat->destroyed());
}

TEST(WidgetWindow, RefreshAfterAnEndedCaptureLeavesANewerRecordingsWidgetOpen) {
  SurfaceProgram p;
  widget::build_widget_window(*p.app);
  p.app->pump();
  ASSERT_TRUE(p.app->create_window(shell::window_options("vaxo-chat")));
  // The ended capture queues its refresh; a new recording builds its widget before it runs.
  widget::refresh_widget_window(*p.app);
  // The refresh has to hold on to the generation it was called with, 1. If it read the number only
  // when it ran, it would find 2 and close the new widget.
  widget::rebuild_widget_window(*p.app);
  auto fresh = p.window("widget");
  auto chat = p.window("vaxo-chat");
  p.app->pump();
  EXPECT_EQ(widget::current_generation(*p.app), 2u);
  EXPECT_EQ(fresh->record().close_requests, 0);
  EXPECT_EQ(chat->record().close_requests, 0);
}

TEST(WidgetWindow, ShowOrBuild) {
  SurfaceProgram p;
  widget::raise_widget_on_main(*p.app);
  p.app->pump();
  auto w = p.window("widget");
  ASSERT_NE(w, nullptr);
  // Building raises the generation and showing does not, so a number still at 1 below proves that
  // the hidden window was reused.
  ASSERT_TRUE(p.app->get_window("widget")->hide());
  widget::raise_widget_on_main(*p.app);
  p.app->pump();
  EXPECT_TRUE(w->record().visible);
  EXPECT_EQ(widget::current_generation(*p.app), 1u);
}

// --- hover ---

TEST(WidgetHover, IntervalsAndZoneEdges) {
  // Widget at (1300, 20), 232 x 80, scale 1: the pill spans x 1312..1520, y 32..88.
  const shell::Point p{1300, 20};
  // The pill is the window less 12 pixels on each side: 1300 + 12 = 1312 and 1300 + 232 - 12 =
  // 1520. Its edges count as inside.
  const shell::Size size{232, 80};
  struct Case {
    shell::Point cursor;
    bool hover;
    std::chrono::milliseconds interval;
  };
  // The interval is the distance to the pill divided by 2.5, cut to whole milliseconds and kept
  // within 80 to 400. (1820, 488) is 300 and 400 away, so 500 / 2.5 = 200; (1000, 50) is 312 away,
  // and 124.8 becomes 124; 100 away would give 40 and is raised to 80.
  const Case cases[] = {
      {{1400, 50}, true, 80ms},    {{1312, 32}, true, 80ms},   {{1520, 88}, true, 80ms},
      {{1520.5, 88}, false, 80ms}, {{1620, 50}, false, 80ms},  {{2020, 50}, false, 200ms},
      {{1820, 488}, false, 200ms}, {{2520, 50}, false, 400ms}, {{9000, 9000}, false, 400ms},
      {{1000, 50}, false, 124ms},
  };
  for (const auto& c : cases) {
    // A new state makes each row a first tick, which reports even a false hover.
    widget::HoverState st;
    auto step = widget::hover_step(st, p, size, c.cursor, 1);
    EXPECT_EQ(step.hover, c.hover) << c.cursor.x << "," << c.cursor.y;
    EXPECT_EQ(step.interval, c.interval) << c.cursor.x << "," << c.cursor.y;
    EXPECT_EQ(step.emit, c.hover) << "the first tick always tells the page";
  }
  // Scale 2: the same window in physical pixels.
  widget::HoverState st;
  // Halved, this is the widget at (1300, 20) with the cursor at (2520, 50), the row above that
  // gives 400 ms.
  auto step = widget::hover_step(st, {2600, 40}, {464, 160}, {5040, 100}, 2);
  EXPECT_EQ(step.interval, 400ms);
  EXPECT_FALSE(step.hover);
  widget::HoverState bad;
  // An infinite distance is not turned into a number of milliseconds; the step falls back to the
  // shortest interval.
  EXPECT_EQ(widget::hover_step(bad, p, size, {INFINITY, 50}, 1).interval, 80ms);
}

TEST(WidgetHover, DragKeepsHoverAndAResizeSettlesForThreeTicks) {
  widget::HoverState st;
  const shell::Point far{3000, 50};
  auto a = widget::hover_step(st, {1300, 20}, {232, 80}, far, 1);
  EXPECT_EQ(a.emit, false);
  auto b = widget::hover_step(st, {1300, 20}, {232, 80}, far, 1);
  // No value means nothing to tell the page, which differs from telling it false.
  EXPECT_EQ(b.emit, std::nullopt);
  EXPECT_EQ(b.interval, 400ms);
  // The window moved by 50 pixels at an unchanged size, which counts as a drag: hover holds
  // although the cursor is 1480 pixels from the pill.
  auto drag = widget::hover_step(st, {1250, 20}, {232, 80}, far, 1);
  EXPECT_TRUE(drag.hover);
  EXPECT_EQ(drag.emit, true);
  EXPECT_EQ(drag.interval, 80ms);
  auto rest = widget::hover_step(st, {1250, 20}, {232, 80}, far, 1);
  EXPECT_EQ(rest.emit, false);

  // The page grows its window (which also moves it): three ticks ignore movement at 80 ms.
  const shell::Point moves[] = {{1250, -100}, {1250, -90}, {1250, -80}};
  // The height going from 80 to 200 is seen on the first of these ticks, which counts as one of
  // the three; the moves on the other two would otherwise pass for a drag.
  for (auto m : moves) {
    auto s = widget::hover_step(st, m, {232, 200}, far, 1);
    EXPECT_FALSE(s.hover);
    EXPECT_EQ(s.interval, 80ms);
  }
  auto after = widget::hover_step(st, {1250, -80}, {232, 200}, far, 1);
  EXPECT_FALSE(after.hover);
  EXPECT_GT(after.interval, 80ms);
  // Once settled, a move of 10 pixels at the same size counts as a drag again.
  EXPECT_TRUE(widget::hover_step(st, {1250, -70}, {232, 200}, far, 1).hover);
}

TEST(WidgetHover, LoopPollsAtTheRepliedIntervalAndEndsWithItsWidget) {
  SurfaceProgram p;
  p.app->set_monitors({monitor({0, 0, 1920, 1080}, 1)});
  p.app->set_cursor({1516, 1020});
  p.clock->set_blocking_sleep(true);
  p.app->start_loop_thread();
  std::promise<void> built;
  // The app's loop runs on its own thread here, so windows are touched from there and the promise
  // tells this thread when it is done.
  p.app->run_on_main([&] {
    widget::build_widget_window(*p.app);
    built.set_value();
  });
  built.get_future().wait();
  // Widget at (1684, 20): pill x 1696..1904, y 32..88.
  p.clock->wait_for_sleep_count(1);
  // The loop sleeps 80 ms before its first look; a look beforehand would have made this 379 ms.
  EXPECT_EQ(p.clock->slept(), 80ms);
  p.clock->advance(80ms);
  p.clock->wait_for_sleep_count(2);
  EXPECT_EQ(p.clock->slept(), 80ms + 379ms);  // hypot(180, 932) / 2.5
  // The loop is blocked in its sleep, so the new cursor is in place before the next look reads it.
  p.app->set_cursor({1800, 50});
  p.clock->advance(379ms);
  p.clock->wait_for_sleep_count(3);
  EXPECT_EQ(p.clock->slept(), 80ms + 379ms + 80ms);
  std::promise<void> closed;
  p.app->run_on_main([&] {
    (void)p.app->get_window("widget")->close();
    closed.set_value();
  });
  closed.get_future().wait();
  // Releases the third sleep; the loop then finds its widget gone and leaves the pool.
  p.clock->advance(80ms);
  p.app->pool().wait_idle();  // the loop ended: no further sleep
  EXPECT_EQ(p.clock->slept(), 80ms + 379ms + 80ms);
  p.app->stop_loop_thread();
  // Three sleeps but two events: the first look reports false, the second true, and the closed
  // widget gets none.
  EXPECT_EQ(p.events("widget-hover", "widget"), (std::vector<shell::Json>{false, true}));
}

}  // namespace
}  // namespace vantor::testing
