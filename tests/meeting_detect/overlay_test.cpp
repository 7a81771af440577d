/*
 * Checks where the meeting overlay goes, how its position is stored and how its window is opened
 * and closed. The first two tests call the placement and parsing functions directly, with no
 * program running. The others drive a `Program` and look at the position file or at the headless
 * window's record. Stored positions lie 12 to the right of and below the window's corner: saving
 * adds the 12 and placement takes it off, so both sides have to change together.
 */
#include "meeting_detect/overlay_ops.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "fixture.hpp"

using vantor::shell::Monitor;
using vantor::shell::Point;

namespace {

// Frame and origin are in physical pixels, while `place_overlay` answers in logical ones, so a
// scale other than 1 divides both. The work area equals the frame, so no case here tells the two
// apart.
Monitor monitor(double w, double h, double scale, double x = 0, double y = 0) {
  Monitor m;
  m.name = "m";
  m.frame = {x, y, w, h};
  m.work_area = m.frame;
  m.scale = scale;
  return m;
}

}  // namespace

// The default leaves 236 between the overlay's left edge and the monitor's right edge, and 20
// above it: 1920 - 236 = 1684. At scale 1.25 a width of 2560 is 2048 logical, which gives 1812. A
// saved position loses 12 on both axes and is then kept on the monitor, with the 232 by 80 overlay
// fully inside: (5000, 5000) becomes (1920 - 232, 1080 - 80). Where the monitor is narrower than
// the overlay, the lower bound wins and x is 0.
TEST(OverlayPlacement, Table) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    Monitor mon;
    std::optional<md::SavedPosition> saved;
    // Desktop coordinates, while `saved` is relative to the monitor: on a monitor starting at
    // 1920, a saved x of 100 gives 1920 + 100 - 12 = 2008.
    Point expected;
  } cases[] = {
      {"default, 1080p", monitor(1920, 1080, 1.0), std::nullopt, {1684, 20}},
      {"default, 1440p at 1.25", monitor(2560, 1440, 1.25), std::nullopt, {1812, 20}},
      {"saved", monitor(1920, 1080, 1.0), md::SavedPosition{1000, 500}, {988, 488}},
      {"near the corner", monitor(1920, 1080, 1.0), md::SavedPosition{5, 3}, {0, 0}},
      {"far off", monitor(1920, 1080, 1.0), md::SavedPosition{5000, 5000}, {1688, 1000}},
      {"narrow monitor", monitor(200, 1080, 1.0), md::SavedPosition{500, 100}, {0, 88}},
      {"non-finite saved", monitor(1920, 1080, 1.0), md::SavedPosition{inf, 5}, {1684, 20}},
      {"NaN saved", monitor(1920, 1080, 1.0), md::SavedPosition{100, nan}, {1684, 20}},
      // On a monitor that does not sit at the desktop's origin the overlay goes on that monitor.
      {"second monitor, default", monitor(1920, 1080, 1.0, 1920, 0), std::nullopt, {3604, 20}},
      {"second monitor, saved",
       monitor(1920, 1080, 1.0, 1920, 0),
       md::SavedPosition{100, 200},
       {2008, 188}},
      {"monitor above-left, scaled",
       monitor(2000, 1000, 2.0, -2000, -1000),
       md::SavedPosition{5000, 5000},
       {-1000 + 768, -500 + 420}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(md::place_overlay(c.mon, c.saved), c.expected) << c.what;
  }
}

// Both an object with numeric x and y and an array of exactly two numbers are accepted. A repeated
// x makes the whole text invalid, yet a repeat inside a member that is ignored does no harm.
TEST(OverlayPosition, FileReadTable) {
  struct Case {
    const char* text;
    std::optional<std::pair<double, double>> expected;
  } cases[] = {
      {R"({"x":1000.0,"y":500.0})", std::pair{1000.0, 500.0}},
      {R"({"y":200,"x":100,"note":"a"})", std::pair{100.0, 200.0}},
      {"  [100, 200]\n", std::pair{100.0, 200.0}},
      {R"({"x":100})", std::nullopt},
      {R"({"x":"100","y":200})", std::nullopt},
      {R"({"x":1,"y":2,"x":3})", std::nullopt},
      {R"([1,2,3])", std::nullopt},
      {R"([1])", std::nullopt},
      {R"("x")", std::nullopt},
      {"", std::nullopt},
      {R"({"x":1,"y":2} trailing)", std::nullopt},
      {R"({"x":1,"y":2,"inner":{"x":5,"x":6}})", std::pair{1.0, 2.0}},
  };
  for (const auto& c : cases) {
    auto got = md::parse_saved_position(c.text);
    // Cases that expect nothing stop here, since there is no value to compare.
    if (!c.expected) {
      EXPECT_FALSE(got) << c.text;
      continue;
    }
    ASSERT_TRUE(got) << c.text;
    EXPECT_EQ(got->x, c.expected->first) << c.text;
    EXPECT_EQ(got->y, c.expected->second) << c.text;
  }
}

// The command answers before the file is written, so the content is polled for. The second save
// starts from (988, 488.5) and stores (1000, 500.5), the same offset that placement later removes.
TEST(OverlayPosition, SaveWritesThePositionPlusTwelve) {
  Program p;
  auto file = p.data_dir() / "meeting-overlay-pill-position.json";
  EXPECT_TRUE(p.call("save_meeting_overlay_position", {{"x", 10}, {"y", 20}}).is_null());
  EXPECT_TRUE(eventually_equals(file, R"({"x":22.0,"y":32.0})"));
  p.call("save_meeting_overlay_position", {{"x", 988}, {"y", 488.5}});
  EXPECT_TRUE(eventually_equals(file, R"({"x":1000.0,"y":500.5})"));
  EXPECT_TRUE(p.call("save_meeting_overlay_position", {{"x", "1"}, {"y", 2}}).contains("error"));
  // Non-finite values never reach the file.
  md::save_meeting_overlay_position(*p.app, std::numeric_limits<double>::infinity(), 1);
  // A write that must not happen can't be waited for, so a late one gets 50 ms to show itself
  // before the file is compared with the previous content.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(read_file(file), R"({"x":1000.0,"y":500.5})");
}

TEST(OverlayWindow, BuildsAtTheSavedPlaceAndShowsAnExistingOne) {
  Program p;
  // Written before the window is built, because the file is read during the build.
  write_file(p.data_dir() / "meeting-overlay-pill-position.json", R"({"x":1000.0,"y":500.0})");
  md::build_overlay_window(*p.app);
  // The cast to the headless window gives access to the recorded position and visibility and to
  // the options it was created with.
  auto w = std::dynamic_pointer_cast<vantor::shell::HeadlessWindow>(p.app->get_window("overlay"));
  ASSERT_TRUE(w);
  EXPECT_EQ(w->record().position, (Point{988, 488}));
  const auto& o = w->options();
  EXPECT_EQ(o.url, "/overlay/");
  EXPECT_EQ(o.title, "Vantor");
  EXPECT_EQ(o.size, (vantor::shell::Size{232, 80}));
  EXPECT_FALSE(o.decorations || o.focus || o.resizable || o.shadow);
  EXPECT_TRUE(o.transparent && o.always_on_top && o.skip_taskbar && o.visible_on_all_workspaces);
  EXPECT_FALSE(o.minimizable || o.closable);
  EXPECT_TRUE(o.accepts_first_click);
  // Built again while it exists: only shown, not moved, even if the file changed.
  (void)w->hide();
  // Read again, this file would put the window at (88, 88), so the unchanged (988, 488) below
  // proves that it was not placed anew.
  write_file(p.data_dir() / "meeting-overlay-pill-position.json", R"({"x":100,"y":100})");
  md::build_overlay_window(*p.app);
  EXPECT_TRUE(w->record().visible);
  EXPECT_EQ(w->record().position, (Point{988, 488}));

  // A malformed file gives the default place.
  Program q;
  // A lone brace is not valid JSON, so the result is the same as with no file at all: 1920 - 236 =
  // 1684 across and 20 down.
  write_file(q.data_dir() / "meeting-overlay-pill-position.json", "{");
  md::build_overlay_window(*q.app);
  EXPECT_EQ(q.app->get_window("overlay")->outer_position().value(), (Point{1684, 20}));
}

TEST(OverlayWindow, IsMovedInThePhysicalPixelsOfItsMonitor) {
  Program p;
  // Set before the build, which takes its size and scale from the monitor.
  p.app->set_monitors({monitor(2560, 1440, 1.25)});
  md::build_overlay_window(*p.app);
  // Logical (1812, 20) on a monitor at scale 1.25.
  EXPECT_EQ(p.app->get_window("overlay")->outer_position().value(), (Point{2265, 25}));
}

// Closing the overlay can bring the main window up, so closing starts a short wait that hides main
// again, but only if main was hidden at that moment. The three parts cover no overlay, a visible
// main and a hidden main.
TEST(OverlayWindow, CloseKeepsAHiddenMainWindowHidden) {
  // No overlay: nothing happens to main.
  Program p;
  auto main = std::dynamic_pointer_cast<vantor::shell::HeadlessWindow>(p.app->get_window("main"));
  (void)main->hide();
  md::close_overlay_window(*p.app);
  p.app->pump();
  // The one hide counted here is the test's own, made above.
  EXPECT_EQ(main->record().hides, 1);

  // Main visible: the overlay goes, main stays.
  md::build_overlay_window(*p.app);
  (void)main->show();
  md::close_overlay_window(*p.app);
  EXPECT_FALSE(p.overlay_open());
  // Real time for a stray background thread to queue its work, which the pump would then carry out
  // on main.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  p.app->pump();
  EXPECT_TRUE(main->record().visible);
  EXPECT_EQ(main->record().hides, 1);
  // The fake clock adds up the sleeps asked of it, so zero shows that no delayed hide was started.
  EXPECT_EQ(p.clock->slept(), std::chrono::milliseconds(0));  // no restore thread

  // Main hidden and coming up meanwhile: hidden again after the short wait.
  (void)main->hide();
  md::build_overlay_window(*p.app);
  md::close_overlay_window(*p.app);
  EXPECT_FALSE(p.overlay_open());
  (void)main->show();
  // The hide comes from another thread and needs the pump to take effect, so both are repeated,
  // for at least two seconds before giving up.
  for (int i = 0; i < 2000 && main->record().visible; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    p.app->pump();
  }
  EXPECT_FALSE(main->record().visible);
  // Counted on the fake clock: the 300 ms wait was asked for but costs the test no real time.
  EXPECT_GE(p.clock->slept(), std::chrono::milliseconds(300));
}
