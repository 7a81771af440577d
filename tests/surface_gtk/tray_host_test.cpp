// The program as it starts (real GTK backend, plugins, states, handlers and commands) on an X
// server with a window manager and a tray host (tests/support/with_tray_host.sh): its tray icon,
// the panel a click opens, and the recording widget, looked at through X as a user would see them.
//
// The program keeps the process's main thread for its event loop; the cases run on a second
// thread and reach the program through its main-thread queue. The windows load the shell's
// fixture pages, which do nothing by themselves: what is looked at here is the windows.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <sstream>
#include <thread>

#include "config/app_config.hpp"
#include "desktop/backend.hpp"
#include "desktop/command_bindings.hpp"
#include "desktop/reveal.hpp"
#include "desktop/run.hpp"
#include "recording/capture_link.hpp"
#include "recording/exit_deferral.hpp"
#include "shell/embedded_assets.hpp"
#include "shell/gtk/gtk_app.hpp"
#include "shell/gtk/gtk_window.hpp"
#include "tests/support/temp_dir.hpp"
#include "tray/icon.hpp"
#include "tray/panel.hpp"

// Last: Xlib's macros would otherwise rename our own types.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#undef Status
#undef Bool

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace vantor;
using namespace std::chrono_literals;

// How long a window, the tray host or the program may take to answer: the whole suite in
// parallel makes that many times slower than alone. A check that holds returns at once.
constexpr auto kPatience = 60s;

struct Program {
  fs::path dir;
  std::unique_ptr<shell::App> app;
  desktop::Dispatcher dispatcher;
  vantor::Status built;

  Program() {
    // Inside the launcher's folder when there is one: it goes once the process is gone, with
    // whatever the program's own threads still wrote.
    const char* base = std::getenv("VANTOR_TRAY_HOST_TMP");
    std::string tmpl = std::string(base ? base : "/tmp") + "/vantor-trayhost-test-XXXXXX";
    dir = mkdtemp(tmpl.data());
    // The single-instance lock and socket live here, away from any other running program.
    fs::create_directories(dir / "run");
    ::chmod((dir / "run").c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", (dir / "run").c_str(), 1);
    std::ofstream(dir / "script.txt")
        << "mic format=f32 channels=2 rate=48000 source=sine:440:0.5\n"
           "system format=s16 channels=2 rate=44100 "
           "source=sine:1000:0.25\n";
    setenv("VANTOR_CAPTURE_SCRIPT", (dir / "script.txt").c_str(), 1);

    auto clock = real_clock();
    app = desktop::make_program_app({"vantor"}, AppPaths::at(dir / "data"), clock, clock->now());
    desktop::bind_all_commands(dispatcher);
    desktop::assemble(*app, dispatcher);
    auto config = config::generate_context(&shell::program_assets());
    config.sidecar = VANTOR_CAPTURE_SCRIPTED_BINARY;
    built = app->build(std::move(config));
  }

  shell::GtkApp& gtk() { return dynamic_cast<shell::GtkApp&>(*app); }
};

Program* program = nullptr;

}  // namespace

namespace vantor::shell {
void PrintTo(const Rect& r, std::ostream* out) {
  *out << r.width << "x" << r.height << "+" << r.x << "+" << r.y;
}
void PrintTo(const Point& p, std::ostream* out) {
  *out << "+" << p.x << "+" << p.y;
}
}  // namespace vantor::shell

namespace {

// Runs f on the program's main thread and waits for its answer; nothing when the loop is gone.
template <class F>
auto on_main(F f) -> std::optional<decltype(f())> {
  using T = decltype(f());
  auto done = std::make_shared<std::promise<T>>();
  auto answer = done->get_future();
  if (!program->app->run_on_main([done, f] { done->set_value(f()); })) return std::nullopt;
  if (answer.wait_for(kPatience) != std::future_status::ready) return std::nullopt;
  return answer.get();
}

// Asks until the main-thread check holds; false when it never did.
template <class F>
bool eventually(F check, std::chrono::milliseconds patience = kPatience) {
  auto clock = real_clock();
  const auto until = clock->now() + patience;
  while (clock->now() < until) {
    if (on_main(check).value_or(false)) return true;
    clock->sleep_for(20ms);
  }
  return false;
}

shell::InvokeAnswer invoke(const std::string& command, shell::Json args = shell::Json::object()) {
  auto done = std::make_shared<std::promise<shell::InvokeAnswer>>();
  auto answer = done->get_future();
  shell::InvokeRequest r;
  r.command = command;
  r.payload = std::move(args);
  r.window_label = "main";
  r.origin = shell::kPageOrigin;
  bool posted = program->app->run_on_main([r, done] {
    program->app->dispatch_invoke(
        r, shell::Responder([done](shell::InvokeAnswer a) { done->set_value(std::move(a)); }));
  });
  if (!posted || answer.wait_for(kPatience) != std::future_status::ready)
    return shell::InvokeAnswer::fail("no answer");
  return answer.get();
}

// Runs a tool from the X utilities; its exit status.
int run_tool(std::vector<std::string> argv) {
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void click_at(int x, int y) {
  ASSERT_EQ(run_tool({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"}),
            0);
}

Display* xdisplay() {
  return gdk_x11_display_get_xdisplay(gdk_display_get_default());
}

// Main thread. Whether the X server still knows the window.
bool x_window_exists(Window xid) {
  GdkDisplay* d = gdk_display_get_default();
  XWindowAttributes attrs;
  gdk_x11_display_error_trap_push(d);
  int ok = XGetWindowAttributes(xdisplay(), xid, &attrs);
  return gdk_x11_display_error_trap_pop(d) == 0 && ok != 0;
}

// Main thread. The process whose window holds xid: the _NET_WM_PID of its nearest ancestor that
// has one.
std::optional<long> owner_pid(Window xid) {
  Display* dpy = xdisplay();
  Atom pid_atom = XInternAtom(dpy, "_NET_WM_PID", False);
  GdkDisplay* d = gdk_display_get_default();
  gdk_x11_display_error_trap_push(d);
  std::optional<long> found;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  // The icon's own window is ours; the question is whose window holds it.
  Window start = 0;
  if (XQueryTree(dpy, xid, &root, &parent, &children, &count)) start = parent == root ? 0 : parent;
  if (children) XFree(children);
  for (Window w = start; w && !found;) {
    Atom type = None;
    int format = 0;
    unsigned long n = 0, left = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy, w, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &n, &left,
                           &data) == Success &&
        data && n == 1 && format == 32)
      found = *reinterpret_cast<long*>(data);
    if (data) XFree(data);
    children = nullptr;
    if (!XQueryTree(dpy, w, &root, &parent, &children, &count)) break;
    if (children) XFree(children);
    w = parent == root ? 0 : parent;
  }
  gdk_x11_display_error_trap_pop_ignored(d);
  return found;
}

// Main thread. The rectangle of an X window on the screen.
std::optional<shell::Rect> x_rect(Window xid) {
  Display* dpy = xdisplay();
  GdkDisplay* d = gdk_display_get_default();
  gdk_x11_display_error_trap_push(d);
  Window root = 0, child = 0;
  int x = 0, y = 0, rx = 0, ry = 0;
  unsigned int w = 0, h = 0, border = 0, depth = 0;
  bool ok = XGetGeometry(dpy, xid, &root, &x, &y, &w, &h, &border, &depth) &&
            XTranslateCoordinates(dpy, xid, root, 0, 0, &rx, &ry, &child);
  if (gdk_x11_display_error_trap_pop(d) != 0 || !ok) return std::nullopt;
  return shell::Rect{double(rx), double(ry), double(w), double(h)};
}

G_GNUC_BEGIN_IGNORE_DEPRECATIONS

GtkStatusIcon* tray_icon() {
  return program->gtk().status_icon(tray::kTrayId);
}

// Main thread. Where the tray host shows the icon; nothing while it is not embedded.
std::optional<shell::Rect> icon_rect() {
  GtkStatusIcon* icon = tray_icon();
  if (!icon || !gtk_status_icon_is_embedded(icon)) return std::nullopt;
  GdkRectangle area{};
  if (!gtk_status_icon_get_geometry(icon, nullptr, &area, nullptr)) return std::nullopt;
  if (area.width <= 0 || area.height <= 0) return std::nullopt;
  return shell::Rect{double(area.x), double(area.y), double(area.width), double(area.height)};
}

Window icon_xid() {
  GtkStatusIcon* icon = tray_icon();
  return icon ? static_cast<Window>(gtk_status_icon_get_x11_window_id(icon)) : 0;
}

std::string icon_tooltip() {
  GtkStatusIcon* icon = tray_icon();
  if (!icon) return "";
  gchar* text = gtk_status_icon_get_tooltip_text(icon);
  std::string out = text ? text : "";
  g_free(text);
  return out;
}

G_GNUC_END_IGNORE_DEPRECATIONS

std::shared_ptr<shell::GtkShellWindow> window(const std::string& label) {
  return std::dynamic_pointer_cast<shell::GtkShellWindow>(program->app->get_window(label));
}

// Main thread. The window is on the screen: mapped and viewable.
bool on_screen(const std::string& label) {
  auto w = window(label);
  if (!w || !w->widget()) return false;
  GdkWindow* gw = gtk_widget_get_window(w->widget());
  return gw && gdk_window_is_viewable(gw);
}

std::string show(const std::optional<shell::Rect>& r) {
  if (!r) return "nothing";
  std::ostringstream out;
  out << r->width << "x" << r->height << "+" << r->x << "+" << r->y;
  return out.str();
}

Window xid_of(const std::string& label) {
  auto w = window(label);
  if (!w || !w->widget()) return 0;
  GdkWindow* gw = gtk_widget_get_window(w->widget());
  return gw ? gdk_x11_window_get_xid(gw) : 0;
}

// Main thread. Whether the X server's input focus is on xid or inside it.
bool x_focus_within(Window xid) {
  Display* dpy = xdisplay();
  GdkDisplay* d = gdk_display_get_default();
  gdk_x11_display_error_trap_push(d);
  Window focus = 0, root = 0, parent = 0, *children = nullptr;
  int revert = 0;
  unsigned int count = 0;
  XGetInputFocus(dpy, &focus, &revert);
  bool within = false;
  for (Window w = focus; w > PointerRoot && !within;) {
    within = w == xid;
    children = nullptr;
    if (!XQueryTree(dpy, w, &root, &parent, &children, &count)) break;
    if (children) XFree(children);
    w = parent == root ? 0 : parent;
  }
  gdk_x11_display_error_trap_pop_ignored(d);
  return within;
}

// Where the keyboard is, for a failure's message.
std::string focus_report(Window clicked) {
  return on_main([=] {
           Window focus = 0;
           int revert = 0;
           XGetInputFocus(xdisplay(), &focus, &revert);
           auto w = window("widget");
           std::ostringstream out;
           out << "X focus " << focus << ", clicked widget " << clicked << ", widget now "
               << xid_of("widget") << ", active " << (w && w->state().ok() && w->state()->focused);
           for (const char* label : {"main", tray::kPanelLabel, "privacy-reminder-toast"})
             if (Window other = xid_of(label)) out << ", " << label << " " << other;
           char* name = nullptr;
           GdkDisplay* d = gdk_display_get_default();
           gdk_x11_display_error_trap_push(d);
           if (focus > PointerRoot && XFetchName(xdisplay(), focus, &name) && name) {
             out << ", focus named \"" << name << "\"";
             XFree(name);
           }
           gdk_x11_display_error_trap_pop_ignored(d);
           return out.str();
         })
      .value_or("no answer from the program");
}

class TrayHost : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->built.ok()) << program->built.code();
    // Embedded first, then sized and moved by the tray host to its band along the bottom edge
    // of the 1280 x 1024 screen, in a few steps: wait until the program sees the icon there,
    // where the X server has it, the same for ten looks in a row.
    std::optional<shell::Rect> last;
    int same = 0;
    ASSERT_TRUE(eventually([&last, &same] {
      auto r = icon_rect();
      bool placed = r && r->width > 1 && r->height > 1 && r == x_rect(icon_xid()) && r->x >= 0 &&
                    r->x + r->width <= 1280 && r->y >= 1024 - 32 && r->y + r->height <= 1024;
      same = placed && r == last ? same + 1 : 0;
      last = r;
      return same >= 10;
    })) << "the tray host never showed the icon; the program sees it at "
        << show(on_main([] { return icon_rect(); }).value_or(std::nullopt)) << ", X at "
        << show(on_main([] { return x_rect(icon_xid()); }).value_or(std::nullopt));
  }
};

TEST_F(TrayHost, TheIconSitsInTheTrayHostWithTheProductTooltip) {
  const char* host = std::getenv("VANTOR_TRAY_HOST_PID");
  ASSERT_NE(host, nullptr);
  auto seen =
      on_main([] { return std::make_tuple(icon_rect(), owner_pid(icon_xid()), icon_tooltip()); });
  ASSERT_TRUE(seen.has_value());
  auto [rect, pid, tooltip] = *seen;
  ASSERT_TRUE(rect);
  // The icon's window hangs in a window of the tray host's process, not in one of ours.
  ASSERT_TRUE(pid.has_value());
  EXPECT_EQ(*pid, std::atol(host));
  EXPECT_EQ(tooltip, "Vantor");
}

TEST_F(TrayHost, AClickOnTheIconOpensThePanelCentredAboveItAndAnotherHidesIt) {
  // The main window reveals itself once at start-up and takes the focus; the panel hides when
  // it loses the focus, so the click comes after that reveal.
  ASSERT_TRUE(eventually([] {
    auto main = window("main");
    return on_screen("main") && main && main->state().ok() && main->state()->focused;
  }));
  auto rect = on_main([] { return icon_rect(); }).value_or(std::nullopt);
  ASSERT_TRUE(rect);
  click_at(int(rect->x + rect->width / 2), int(rect->y + rect->height / 2));

  ASSERT_TRUE(eventually([] { return on_screen(tray::kPanelLabel); }))
      << "the click did not open the panel";
  // The panel's bottom edge meets the icon's top and their centres line up.
  const double pw = tray::kPanelWidth, ph = tray::kPanelHeight;
  const shell::Point want{rect->x + std::trunc(rect->width / 2) - std::trunc(pw / 2), rect->y - ph};
  auto panel_xid = on_main([] { return xid_of(tray::kPanelLabel); }).value_or(0);
  ASSERT_NE(panel_xid, 0u);
  ASSERT_TRUE(eventually([=] {
    auto r = x_rect(panel_xid);
    return r && r->x == want.x && r->y == want.y;
  })) << "panel at "
      << show(on_main([=] { return x_rect(panel_xid); }).value_or(std::nullopt)) << ", wanted +"
      << want.x << "+" << want.y << " for the icon at " << show(rect);
  auto seen = on_main([=] {
    auto panel = window(tray::kPanelLabel);
    return std::make_tuple(x_rect(panel_xid), panel->outer_position(), panel->outer_size(),
                           panel->state());
  });
  ASSERT_TRUE(seen.has_value());
  auto [xr, outer, size, state] = *seen;
  ASSERT_TRUE(xr && outer.ok() && size.ok() && state.ok());
  EXPECT_EQ(xr->width, pw);
  EXPECT_EQ(xr->height, ph);
  EXPECT_EQ(*outer, want);
  EXPECT_EQ(*size, (shell::Size{pw, ph}));
  EXPECT_TRUE(eventually([] {
    auto panel = window(tray::kPanelLabel);
    return panel && panel->state().ok() && panel->state()->focused;
  })) << "the shown panel did not get the focus";

  // A click while it is open hides it, whether the click itself or the focus it took did.
  click_at(int(rect->x + rect->width / 2), int(rect->y + rect->height / 2));
  EXPECT_TRUE(eventually([] {
    auto panel = window(tray::kPanelLabel);
    return panel && !on_screen(tray::kPanelLabel);
  })) << "the second click left the panel open";
}

TEST_F(TrayHost, EachRecordingBuildsAFreshWidgetAndItsStopClosesIt) {
  auto first = invoke("widget_generation");
  ASSERT_FALSE(first.is_error()) << first.error;
  uint64_t generation = first.json.get<uint64_t>();
  std::vector<Window> seen;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("recording " + std::to_string(round + 1));
    auto started = invoke("start_recording", shell::Json{{"mode", "wav"}});
    ASSERT_FALSE(started.is_error()) << started.error;

    ASSERT_TRUE(eventually([] { return on_screen("widget"); })) << "no widget on the screen";
    Window xid = on_main([] { return xid_of("widget"); }).value_or(0);
    ASSERT_NE(xid, 0u);
    for (Window old : seen) EXPECT_NE(xid, old) << "the widget of an earlier recording came back";
    seen.push_back(xid);
    auto now = invoke("widget_generation");
    ASSERT_FALSE(now.is_error()) << now.error;
    EXPECT_EQ(now.json.get<uint64_t>(), generation + 1);
    generation = now.json.get<uint64_t>();
    // The top-right corner of the 1280-pixel-wide screen, 4 pixels in and 20 down.
    EXPECT_TRUE(eventually([=] {
      auto r = x_rect(xid);
      return r && *r == shell::Rect{1280 - 232 - 4, 20, 232, 80};
    })) << "widget at "
        << show(on_main([=] { return x_rect(xid); }).value_or(std::nullopt));
    // The tray counts the recording time while the helper records.
    EXPECT_TRUE(eventually([] { return icon_tooltip().rfind("Vantor · 00:", 0) == 0; }))
        << "tooltip " << on_main([] { return icon_tooltip(); }).value_or("");

    auto stopped = invoke("stop_recording");
    ASSERT_FALSE(stopped.is_error()) << stopped.error;
    EXPECT_TRUE(eventually([=] { return !window("widget") && !x_window_exists(xid); }))
        << "the widget stayed after the stop";
    ASSERT_TRUE(eventually([] { return !recording::is_recording(*program->app); }));
    EXPECT_TRUE(eventually([] { return icon_tooltip() == "Vantor"; }))
        << "tooltip " << on_main([] { return icon_tooltip(); }).value_or("");
  }
  // A stop changes no generation: the next widget is the next number.
  auto last = invoke("widget_generation");
  ASSERT_FALSE(last.is_error()) << last.error;
  EXPECT_EQ(last.json.get<uint64_t>(), generation);
}

// Mid-recording, the window manager's Alt+F4 leaves the widget open; a click on the widget,
// which was shown without the focus, gives it the keyboard, so its client picker can be typed in.
TEST_F(TrayHost, AltF4LeavesTheWidgetAndAClickGivesItTheKeyboard) {
  // The main window's once-at-start-up reveal takes the keyboard once its page has loaded; on a
  // loaded machine that came after the click on the widget, so the click waits for the reveal
  // and for the window manager to have acted on it.
  ASSERT_TRUE(eventually([] { return desktop::main_window_revealed().load(); }, 60s))
      << "the main window never revealed itself";
  (void)eventually(
      [] {
        auto main = window("main");
        return main && main->state().ok() && main->state()->focused;
      },
      10s);
  auto started = invoke("start_recording", shell::Json{{"mode", "wav"}});
  ASSERT_FALSE(started.is_error()) << started.error;
  ASSERT_TRUE(eventually([] { return on_screen("widget"); })) << "no widget on the screen";
  Window xid = on_main([] { return xid_of("widget"); }).value_or(0);
  ASSERT_NE(xid, 0u);
  ASSERT_TRUE(eventually([=] {
    auto r = x_rect(xid);
    return r && *r == shell::Rect{1280 - 232 - 4, 20, 232, 80};
  }));
  static std::atomic<int> keys{0};
  keys = 0;
  // On the window that was clicked: a widget built anew in between would not be it.
  ASSERT_TRUE(on_main([=] {
                auto w = window("widget");
                if (!w || !w->widget() || xid_of("widget") != xid) return false;
                g_signal_connect(w->widget(), "key-press-event",
                                 G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer) -> gboolean {
                                   ++keys;
                                   return FALSE;
                                 }),
                                 nullptr);
                return true;
              }).value_or(false));

  // The keyboard goes where the X server's input focus is, which is what the click must move;
  // a click the window manager missed is clicked again, as a person would.
  bool focused = false;
  for (int attempt = 0; attempt < 3 && !focused; ++attempt) {
    click_at(1280 - 4 - 116, 20 + 40);
    focused = eventually(
        [=] {
          auto w = window("widget");
          return w && w->state().ok() && w->state()->focused && x_focus_within(xid);
        },
        20s);
  }
  ASSERT_TRUE(focused) << "a click did not give the widget the focus; " << focus_report(xid);
  // Without the focus no typed key reaches the widget. Under load the X test extension has been
  // seen to drop keystrokes, so the user types again, as a person would; one arriving is the
  // proof.
  // A window that takes the keyboard away after the click is clicked away from, back onto the
  // widget, before the next round.
  bool typed = false;
  for (int attempt = 0; attempt < 5 && !typed; ++attempt) {
    if (attempt > 0 && !on_main([=] { return x_focus_within(xid); }).value_or(false)) {
      std::cout << "the keyboard left the widget: " << focus_report(xid) << std::endl;
      click_at(1280 - 4 - 116, 20 + 40);
      (void)eventually([=] { return x_focus_within(xid); }, 20s);
    }
    ASSERT_EQ(run_tool({"xdotool", "type", "--delay", "50", "ann"}), 0);
    typed = eventually([] { return keys.load() >= 1; }, 10s);
  }
  EXPECT_TRUE(typed) << "typed keys never reached the widget; " << focus_report(xid);

  ASSERT_EQ(run_tool({"xdotool", "key", "alt+F4"}), 0);
  // The window manager acts at once on the key; give it ample time to have done so.
  real_clock()->sleep_for(1500ms);
  EXPECT_TRUE(on_main([=] { return on_screen("widget") && x_window_exists(xid); }).value_or(false))
      << "Alt+F4 closed the widget";

  auto stopped = invoke("stop_recording");
  ASSERT_FALSE(stopped.is_error()) << stopped.error;
  EXPECT_TRUE(eventually([=] { return !window("widget") && !x_window_exists(xid); }));
  ASSERT_TRUE(eventually([] { return !recording::is_recording(*program->app); }));
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  Program p;
  program = &p;
  int result = 1;
  std::thread cases([&] {
    result = RUN_ALL_TESTS();
    p.app->exit(0);
  });
  if (p.built.ok()) (void)p.app->run(recording::on_run_event);
  cases.join();
  vantor::testing::remove_tree(p.dir);
  std::fflush(stdout);
  std::fflush(stderr);
  // The program's own threads (tray timer, meeting detection) live as long as the process; the
  // process ends here as the program does, without tearing the app down under them.
  std::_Exit(result);
}
