/*
 * Drives the chat window, the privacy toast and the main window's reveal on the headless program.
 * Commands and direct calls queue window work that runs when the test pumps the app, so the checks
 * on windows follow a pump. Placement is tested as plain arithmetic first, then through real
 * window records. Toast timers run against a fake clock or are called by hand with the token their
 * show returned, which makes late and overlapping hides repeatable.
 */
#include <gtest/gtest.h>

#include "fixture.hpp"
#include "surface/toast.hpp"
#include "vaxo_chat/chat_window.hpp"
#include "widget/widget_ops.hpp"

namespace vantor::testing {
namespace {

using namespace std::chrono_literals;

// --- assistant chat window ---

void place_widget(SurfaceProgram& p, shell::Point at) {
  // An ASSERT here returns only from this helper, so the calling test goes on and fails at its own
  // checks.
  auto o = shell::window_options("widget");
  o.size = {232, 80};
  o.position = at;
  ASSERT_TRUE(p.app->create_window(o));
}

TEST(ChatWindow, PositionsBothWays) {
  // The right edges end up 4 apart with the 376-wide chat: 1300 + 232 - 376 - 4 = 1152, and 20 + 4
  // = 24. The next line is the inverse: 1000 + 380 - 232 = 1148 and 300 - 4 = 296. At scale 2 the
  // inputs are halved first, giving the same result.
  EXPECT_EQ(vaxo_chat::chat_position({1300, 20}, 232, 1), (shell::Point{1152, 24}));
  EXPECT_EQ(vaxo_chat::widget_position_for_chat({1000, 300}, 232, 1), (shell::Point{1148, 296}));
  EXPECT_EQ(vaxo_chat::chat_position({2600, 40}, 464, 2), (shell::Point{1152, 24}));
  // Near the top-left corner the chat window is kept on screen.
  EXPECT_EQ(vaxo_chat::chat_position({0, -20}, 232, 1), (shell::Point{0, 0}));
}

TEST(ChatWindow, ToggleWithoutAWidgetOpensNothing) {
  SurfaceProgram p;
  auto a = p.call("toggle_vaxo_chat");
  EXPECT_FALSE(a.is_error());
  EXPECT_EQ(a.json, nullptr);
  p.app->pump();
  EXPECT_EQ(p.app->get_window("vaxo-chat"), nullptr);
  // A value of the wrong type is an error, but null counts as leaving the argument out.
  EXPECT_TRUE(p.call("toggle_vaxo_chat", {{"auto", "yes"}}).is_error());
  EXPECT_FALSE(p.call("toggle_vaxo_chat", {{"auto", nullptr}}).is_error());
}

TEST(ChatWindow, OpensBesideTheWidgetDragsItAndReportsItsState) {
  SurfaceProgram p;
  place_widget(p, {1300, 20});
  p.call("toggle_vaxo_chat");
  p.app->pump();
  // The shared pointer keeps the window's record readable after the window is destroyed, which the
  // later checks rely on.
  auto chat = p.window("vaxo-chat");
  ASSERT_NE(chat, nullptr);
  EXPECT_EQ(chat->record().position, (shell::Point{1152, 24}));
  EXPECT_TRUE(chat->record().focused);
  EXPECT_EQ(chat->options().title, "Ваксо");
  EXPECT_EQ(chat->options().size, (shell::Size{376, 516}));

  p.call("vaxo_chat_ready");
  ASSERT_TRUE(p.app->get_window("vaxo-chat")->set_position({1000, 300}));
  shell::WindowEvent moved;
  moved.kind = shell::WindowEvent::Kind::Moved;
  moved.label = "vaxo-chat";
  // Only kind and label are filled in, so the widget's new place follows from the chat window's
  // own position.
  p.app->handle_window_event(moved);
  EXPECT_EQ(p.window("widget")->record().position, (shell::Point{1148, 296}));

  // With auto an open chat stays; without it closes and the widget hears so.
  p.call("toggle_vaxo_chat", {{"auto", true}});
  p.app->pump();
  EXPECT_FALSE(chat->destroyed());
  p.call("toggle_vaxo_chat");
  p.app->pump();
  EXPECT_TRUE(chat->destroyed());
  // One event for the opening and one for the closing; the auto toggle that left the chat open
  // adds none.
  EXPECT_EQ(p.events("vantor-vaxo-chat-open", "widget"), (std::vector<shell::Json>{true, false}));
}

TEST(ChatWindow, AutoOpenTakesNoFocusAndCloseCommandCloses) {
  SurfaceProgram p;
  place_widget(p, {1300, 20});
  p.call("toggle_vaxo_chat", {{"auto", true}});
  p.app->pump();
  auto chat = p.window("vaxo-chat");
  ASSERT_NE(chat, nullptr);
  EXPECT_FALSE(chat->record().focused);
  EXPECT_EQ(p.call("close_vaxo_chat").json, nullptr);
  p.app->pump();
  EXPECT_TRUE(chat->destroyed());
}

// --- privacy toast ---

TEST(PrivacyToast, PlacementInTheWorkArea) {
  // The toast is 560 wide and its top sits 232 above the bottom of the work area: (1920 - 560) / 2
  // = 680 and 1040 - 232 = 808. In the small area x would be 100 - 80 = 20 and is held at the left
  // edge, 100; in the last one y would be 200 - 232 = -32 and is held at 0.
  EXPECT_EQ(surface::toast_position({0, 0, 1920, 1040}, 1), (shell::Point{680, 808}));
  EXPECT_EQ(surface::toast_position({0, 0, 3840, 2080}, 2), (shell::Point{680, 808}));
  EXPECT_EQ(surface::toast_position({100, 50, 400, 300}, 1), (shell::Point{100, 118}));
  EXPECT_EQ(surface::toast_position({1920, 0, 1920, 200}, 1), (shell::Point{2600, 0}));
}

TEST(PrivacyToast, ShownWithoutFocusAtTheBottomCentre) {
  SurfaceProgram p;
  p.clock->set_blocking_sleep(true);  // the auto-hide stays asleep
  shell::Monitor m;
  m.frame = {0, 0, 1920, 1080};
  // Shorter than the frame, so y shows which one is used: the frame would give 1080 - 232 = 848.
  m.work_area = {0, 0, 1920, 1040};
  p.app->set_monitors({m});
  EXPECT_EQ(p.call("show_privacy_reminder_toast").json, nullptr);
  p.app->pump();
  auto toast = p.window("privacy-reminder-toast");
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->record().position, (shell::Point{680, 808}));
  EXPECT_FALSE(toast->record().focused);
  EXPECT_TRUE(toast->record().visible);
  EXPECT_EQ(p.call("hide_privacy_reminder_toast").json, nullptr);
  p.app->pump();
  EXPECT_TRUE(toast->destroyed());
}

TEST(PrivacyToast, LateAutoHideNeverClosesANewerToast) {
  SurfaceProgram p;
  p.clock->set_blocking_sleep(true);  // the timers' own threads stay asleep
  auto& tokens = p.app->states().get<surface::ToastTokens>();
  // The clock never advances here; the test calls the hides itself, in the order the timers would
  // fire.
  const uint64_t first = surface::show_privacy_reminder_toast(*p.app);
  p.app->pump();
  const uint64_t second = surface::show_privacy_reminder_toast(*p.app);  // at 30 s
  p.app->pump();
  auto toast = p.window("privacy-reminder-toast");
  surface::toast_auto_hide(*p.app, first);  // 60 s after the first
  p.app->pump();
  EXPECT_FALSE(toast->destroyed());
  EXPECT_EQ(tokens.current.load(), second);
  surface::toast_auto_hide(*p.app, second);
  p.app->pump();
  EXPECT_TRUE(toast->destroyed());
  // Zero means that no toast is current.
  EXPECT_EQ(tokens.current.load(), 0u);

  // Show, hide, show: the first auto-hide finds a newer token.
  const uint64_t a = surface::show_privacy_reminder_toast(*p.app);
  // No pump between these calls, so what they queue for the main thread runs together in the next
  // one.
  surface::hide_privacy_reminder_toast(*p.app);
  const uint64_t b = surface::show_privacy_reminder_toast(*p.app);
  p.app->pump();
  surface::toast_auto_hide(*p.app, a);
  p.app->pump();
  ASSERT_NE(p.window("privacy-reminder-toast"), nullptr);
  surface::toast_auto_hide(*p.app, b);
  p.app->pump();
  EXPECT_EQ(p.app->get_window("privacy-reminder-toast"), nullptr);
}

TEST(PrivacyToast, AutoHideThreadsOnTheClock) {
  SurfaceProgram p;
  p.clock->set_blocking_sleep(true);
  surface::show_privacy_reminder_toast(*p.app);
  // The timer must be asleep before the clock moves; otherwise it could start its 60 s from the
  // later time and miss the wake-up below.
  p.clock->wait_for_sleep_count(1);
  p.clock->advance(30s);
  surface::show_privacy_reminder_toast(*p.app);
  p.clock->wait_for_sleep_count(2);
  p.app->pump();
  auto second = p.window("privacy-reminder-toast");
  p.clock->advance(30s);  // the first toast's 60 s
  p.clock->advance(30s);  // the second's
  p.drain();
  EXPECT_TRUE(second->destroyed());
  // A single request shows that the first toast's timer, waking at 60 s, did not ask this window
  // to close.
  EXPECT_EQ(second->record().close_requests, 1);
}

TEST(PrivacyToast, ANewToastReplacesOneWhoseCloseIsStillUnderWay) {
  SurfaceProgram p;
  p.clock->set_blocking_sleep(true);
  // The fixture's window-event handler now refuses close requests for this label, so the old toast
  // is still registered when the next one is shown.
  p.keep_open.insert("privacy-reminder-toast");
  surface::show_privacy_reminder_toast(*p.app);
  p.app->pump();
  auto old = p.window("privacy-reminder-toast");
  surface::show_privacy_reminder_toast(*p.app);
  p.app->pump();
  EXPECT_TRUE(old->destroyed());
  auto now = p.window("privacy-reminder-toast");
  ASSERT_NE(now, nullptr);
  EXPECT_NE(now, old);
}

// --- main window reveal ---

TEST(MainReveal, ShowsFocusesAndTellsThePageOnlyWhenItWasHidden) {
  SurfaceProgram p;
  auto main = p.window("main");
  // The main window is already visible, so this call only focuses it and the page gets no event.
  EXPECT_EQ(p.call("reveal_main_window").json, nullptr);
  p.app->pump();
  EXPECT_TRUE(main->record().focused);
  EXPECT_TRUE(p.events("vantor-menu-action", "main").empty());
  ASSERT_TRUE(p.app->get_window("main")->hide());
  p.call("reveal_main_window");
  p.app->pump();
  EXPECT_TRUE(main->record().visible);
  EXPECT_EQ(p.events("vantor-menu-action", "main"),
            (std::vector<shell::Json>{{{"action", "main_revealed"}}}));
}

}  // namespace
}  // namespace vantor::testing
