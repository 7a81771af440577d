// The whole program on a private display with a window manager and a tray host, a private sound
// server and the fake cloud, showing the real pages: a click on the tray icon opens the tray panel
// with the therapist's clients, a client picked there starts a recording whose widget shows it, the
// panel's stop ends it, and a meeting application holding a microphone stream brings up the meeting
// overlay, whose dismissal reaches the program.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <spawn.h>
#include <sys/wait.h>

#include <csignal>

#include "meeting_detect/overlay_ops.hpp"
#include "meeting_detect/state.hpp"
#include "recording/capture_link.hpp"
#include "shell/gtk/gtk_app.hpp"
#include "tests/program_e2e/road_fixture.hpp"
#include "tray/icon.hpp"
#include "tray/panel.hpp"

extern char** environ;

namespace vantor {
namespace {
namespace fs = std::filesystem;
using shell::Json;
using namespace std::chrono_literals;
using testing::last;

// Where the tray host shows the icon; nothing while it is not embedded. Main thread.
std::optional<shell::Rect> icon_rect(shell::App& app) {
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  GtkStatusIcon* icon = dynamic_cast<shell::GtkApp&>(app).status_icon(tray::kTrayId);
  GdkRectangle area{};
  if (!icon || !gtk_status_icon_is_embedded(icon) ||
      !gtk_status_icon_get_geometry(icon, nullptr, &area, nullptr) || area.width <= 0 ||
      area.height <= 0)
    return std::nullopt;
  G_GNUC_END_IGNORE_DEPRECATIONS
  return shell::Rect{double(area.x), double(area.y), double(area.width), double(area.height)};
}

// A process of the given name that records from the default source, as a call application does;
// it ends with the returned guard.
struct Caller {
  pid_t pid = -1;
  ~Caller() {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
  }
};

Status start_caller(Caller& caller, const fs::path& dir, const std::string& name) {
  auto exe = dir / name;
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (!fs::exists(exe) && !fs::copy_file("/usr/bin/parecord", exe, ec))
    return error("copy_failed: " + ec.message());
  std::vector<std::string> args = {exe.string(), "--record", "--raw", "/dev/null"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  if (posix_spawn(&caller.pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
    return error("spawn_failed");
  return {};
}

// A click in the middle of a rectangle of the screen, as a person's pointer would make it.
Status click_centre(const shell::Rect& r) {
  const std::string cmd = "xdotool mousemove " + std::to_string(int(r.x + r.width / 2)) + " " +
                          std::to_string(int(r.y + r.height / 2)) + " click 1";
  return std::system(cmd.c_str()) == 0 ? Status{} : Status(error("xdotool_failed"));
}

// Main thread. The window exists and is shown.
bool visible(shell::App& app, const std::string& label) {
  auto w = app.get_window(label);
  auto v = w ? w->is_visible() : Result<bool>(error("no_window"));
  return v.ok() && *v;
}

using SmallWindowsRoad = testing::RoadTest;

TEST_F(SmallWindowsRoad, TrayPanelStartsARecordingTheWidgetShowsItAndAMeetingOpensTheOverlay) {
  Caller zoom;
  Json meeting_after_dismiss;
  auto failures = run_program([&](shell::App& app, testing::PageDriver& pages,
                                  const testing::RoadTest::Check& check) {
    auto page_true = [&](const std::string& label, const std::string& body) {
      return testing::RoadTest::page_true(pages, label, body);
    };
    auto on_main = [&](const std::function<bool()>& f) {
      bool out = false;
      pages.on_main([&] { out = f(); });
      return out;
    };
    auto holds = [&](const std::function<bool()>& f, std::chrono::seconds limit) {
      return pages.wait_until([&]() -> Result<bool> { return on_main(f); }, limit);
    };
    auto shown = [&](const std::string& label, const std::string& step) {
      auto text = pages.eval(label, "return document.body.innerText.slice(0, 600);");
      check(error(text.ok() ? text->dump() : text.code()), "the " + label + " page after " + step);
    };

    // Signed in, the main window shows the workspace and holds the focus: the panel hides when
    // it loses the focus, so the click comes after that.
    if (!check(pages.wait_until(page_true("main", "return !!" + last("workspace") + ";"), 120s),
               "main window signed in"))
      return;
    if (!check(holds(
                   [&] {
                     auto main = app.get_window("main");
                     auto state = main ? main->state() : Result<shell::WindowState>(error("none"));
                     return state.ok() && state->focused;
                   },
                   60s),
               "main window focused"))
      return;

    // A click on the icon where the tray host shows it.
    std::optional<shell::Rect> icon;
    if (!check(holds(
                   [&] {
                     icon = icon_rect(app);
                     return icon.has_value();
                   },
                   60s),
               "tray icon embedded"))
      return;
    if (!check(click_centre(*icon), "click the tray icon")) return;

    // The panel's page: the idle view listing the therapist's clients (the example client is
    // not offered for recording).
    const std::string rows =
        "[...document.querySelectorAll('[data-testid=\"recording-picker-row\"]')]";
    if (!check(pages.wait_until(
                   page_true(
                       tray::kPanelLabel,
                       "const p = " + last("tray-panel") +
                           "; return !!p && p.dataset.view === 'idle' && " + rows +
                           ".map((r) => r.querySelector('.vt-picker-name')?.textContent).join('|') "
                           "=== 'Anna K.';"),
                   60s),
               "tray panel lists the clients")) {
      shown(tray::kPanelLabel, "the click");
      return;
    }
    auto panel_visible = [&] { return visible(app, tray::kPanelLabel); };
    check(holds(panel_visible, 10s), "panel on screen");

    // Anna K. picked in the panel: the recording starts and its widget names her and counts.
    auto pick = pages.eval(tray::kPanelLabel, rows +
                                                  ".find((r) => r.innerText.includes('Anna K.'))"
                                                  ".click(); return true;");
    if (!check(pick.ok() ? Status{} : Status(pick.error()), "pick Anna K. in the panel")) return;
    if (!check(holds([&] { return recording::is_recording(app); }, 60s), "recording started"))
      return;
    if (!check(pages.wait_until(
                   page_true("widget", "return " + last("widget-client") +
                                           "?.textContent === 'Anna K.' && " + last("widget-time") +
                                           "?.textContent >= '00:02';"),
                   60s),
               "widget shows the recording")) {
      shown("widget", "the start");
      return;
    }
    bool widget_up = on_main([&] { return visible(app, "widget"); });
    check(widget_up ? Status{} : Status(error("not_visible")), "widget on screen");

    // The panel, opened again from the icon, follows the recording and stops it.
    if (!on_main(panel_visible) && !check(click_centre(*icon), "click the tray icon again")) return;
    if (!check(pages.wait_until(page_true(tray::kPanelLabel,
                                          "const b = " + last("tray-stop") +
                                              "; if (!b || b.disabled) return false; b.click(); "
                                              "return true;"),
                                60s),
               "stop from the panel")) {
      shown(tray::kPanelLabel, "the start");
      return;
    }
    if (!check(holds([&] { return !recording::is_recording(app); }, 60s), "recording stopped"))
      return;

    // Detection on, as the settings page turns it on; then a call application records from the
    // microphone, and after its passes the overlay opens.
    auto enabled = pages.eval("main", R"(
        await window.__VANTOR_IPC__.invoke('set_meeting_detection_enabled', { enabled: true });
        return true;)");
    if (!check(enabled.ok() ? Status{} : Status(enabled.error()), "turn detection on")) return;
    if (!check(start_caller(zoom, scratch_.parent_path() / "caller", "zoom"), "start the caller"))
      return;
    if (!check(pages.wait_until(page_true(meeting_detect::kOverlayLabel,
                                          "const p = " + last("overlay-pill") +
                                              "; return !!p && p.innerText.includes('Zoom') && "
                                              "!!" +
                                              last("overlay-dismiss") + ";"),
                                90s),
               "overlay asks about the call"))
      return;
    auto dismiss = pages.eval(meeting_detect::kOverlayLabel,
                              last("overlay-dismiss") + ".click(); return true;");
    if (!check(dismiss.ok() ? Status{} : Status(dismiss.error()), "dismiss the overlay")) return;
    // The answer reaches the program: the overlay goes and this meeting counts one dismissal.
    check(holds(
              [&] {
                auto st = app.states().try_get<meeting_detect::MeetingDetectState>();
                if (!st || app.get_window(meeting_detect::kOverlayLabel)) return false;
                return st->with([&](const meeting_detect::MeetingDetect& m) {
                  if (!m.dismissed) return false;
                  auto it = m.dismissals.find("zoom");
                  meeting_after_dismiss = Json{{"dismissed", m.dismissed},
                                               {"zoom", it == m.dismissals.end() ? 0 : it->second}};
                  return true;
                });
              },
              30s),
          "the dismissal reached the program");
  });
  ASSERT_TRUE(failures.empty()) << testing::joined(failures);
  EXPECT_EQ(meeting_after_dismiss, (Json{{"dismissed", true}, {"zoom", 1}}));
}

}  // namespace
}  // namespace vantor
