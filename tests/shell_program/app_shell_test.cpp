// The app menu's keyboard path and the main window's close request, in the whole program.
#include <mutex>

#include "tests/shell_program/program_harness.hpp"

using namespace vantor;
using vantor::testing::ProgramOnGtk;

namespace {

const char* kPageHasBridge = "return typeof window.__VANTOR_IPC__?.listen === 'function';";

}  // namespace

TEST(ProgramAppShell, CtrlQInTheMainWindowSendsTheQuitActionToItAndHidesIt) {
  ProgramOnGtk program;
  std::mutex mu;
  std::vector<std::string> heard;  // as the program's own listeners receive it, serialised
  program.app().listen("vantor-menu-action", [&](const shell::Json& payload) {
    std::lock_guard lock(mu);
    heard.push_back(payload.dump());
  });
  auto count = [&] {
    std::lock_guard lock(mu);
    return heard.size();
  };
  ASSERT_TRUE(program.run([&](ProgramOnGtk& p) {
    // Launched normally: the main window comes up once its page has loaded.
    ASSERT_TRUE(p.wait_until([&] { return p.viewable("main"); }));
    ASSERT_TRUE(p.eval_until("main", kPageHasBridge, true));
    ASSERT_EQ(p.eval("main",
                     "window.__menuSeen = [];"
                     "window.__VANTOR_IPC__.listen('vantor-menu-action',"
                     "  (e) => window.__menuSeen.push(e.payload));"
                     "return true;"),
              shell::Json(true));
    ASSERT_EQ(p.on_main([&] { return p.type_key("main", XK_q, {XK_Control_L}); }), true);

    shell::Json seen;
    EXPECT_TRUE(p.eval_until("main", "return window.__menuSeen;",
                             shell::Json::parse(R"([{"action":"quit_to_menubar"}])"), &seen))
        << seen.dump();
    EXPECT_TRUE(p.wait_until([&] { return count() > 0; }));
    {
      std::lock_guard lock(mu);
      EXPECT_EQ(heard, std::vector<std::string>{R"({"action":"quit_to_menubar"})"});
    }
    // Hidden, not destroyed, and no automatic reveal brings it back.
    EXPECT_TRUE(p.wait_until([&] {
      GtkWidget* w = p.widget_of("main");
      return w && !gtk_widget_get_visible(w);
    }));
    EXPECT_TRUE(desktop::main_window_revealed().load());
    // The program goes on: the page still answers with its state.
    EXPECT_EQ(p.eval("main", "return window.__menuSeen.length;"), shell::Json(1));
  }));
}

// A close request from outside the page: the window manager's WM_DELETE_WINDOW, and GTK's own
// close (what the Close Window entry and Alt+F4 in a GTK session come down to).
enum class CloseWay { WmDelete, GtkClose };
void PrintTo(CloseWay w, std::ostream* os) {
  *os << (w == CloseWay::WmDelete ? "WM_DELETE_WINDOW" : "gtk_window_close");
}

class ProgramMainClose : public ::testing::TestWithParam<CloseWay> {};

TEST_P(ProgramMainClose, HidesTheMainWindowAndKeepsItsPage) {
  ProgramOnGtk program;
  ASSERT_TRUE(program.run([&](ProgramOnGtk& p) {
    ASSERT_TRUE(p.wait_until([&] { return p.viewable("main"); }));
    ASSERT_TRUE(p.eval_until("main", kPageHasBridge, true));
    ASSERT_EQ(p.eval("main", "window.__kept = 'page state'; return true;"), shell::Json(true));
    ASSERT_EQ(p.on_main([&] {
      if (GetParam() == CloseWay::WmDelete) return p.send_wm_delete("main");
      GtkWidget* w = p.widget_of("main");
      if (w) gtk_window_close(GTK_WINDOW(w));
      return w != nullptr;
    }),
              true);
    EXPECT_TRUE(p.wait_until([&] { return !p.viewable("main"); }));
    // Still the same window with the same page.
    EXPECT_EQ(p.on_main([&] { return p.widget_of("main") != nullptr; }), true);
    EXPECT_EQ(p.eval("main", "return window.__kept;"), shell::Json("page state"));
    // And it comes back as it was.
    (void)p.on_main([&] {
      desktop::reveal_main(p.app());
      return true;
    });
    EXPECT_TRUE(p.wait_until([&] { return p.viewable("main"); }));
    EXPECT_EQ(p.eval("main", "return window.__kept;"), shell::Json("page state"));
  }));
}

INSTANTIATE_TEST_SUITE_P(Ways, ProgramMainClose,
                         ::testing::Values(CloseWay::WmDelete, CloseWay::GtkClose),
                         [](const auto& info) {
                           return info.param == CloseWay::WmDelete ? std::string("WmDeleteWindow")
                                                                   : std::string("GtkWindowClose");
                         });
