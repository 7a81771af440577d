// The whole program on a private display with a window manager and a tray host, a private sound
// server and the fake cloud, showing the real pages: a click on the tray icon opens the tray panel
// with the therapist's clients, a client picked there starts a recording whose widget shows it, the
// panel's stop ends it, and a meeting application holding a microphone stream brings up the meeting
// overlay, which stores where it is dragged and whose dismissal reaches the program.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <csignal>
#include <fstream>
#include <iterator>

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

// Runs an xdotool command line, as a person's pointer would act.
Status pointer(const std::string& args) {
  const std::string cmd = "xdotool " + args;
  return std::system(cmd.c_str()) == 0 ? Status{} : Status(error("xdotool_failed"));
}

// Main thread. Where the overlay page ought to have saved the window's current place, in logical
// pixels and with the stored offset: the right-anchored pill's left edge and the window's top.
std::optional<meeting_detect::SavedPosition> expected_saved(shell::App& app) {
  auto w = app.get_window(meeting_detect::kOverlayLabel);
  if (!w) return std::nullopt;
  auto outer = w->outer_position();
  auto inner = w->inner_size();
  auto monitor = w->current_monitor();
  if (!outer || !inner || !monitor) return std::nullopt;
  const double scale = monitor->scale > 0 ? monitor->scale : 1.0;
  return meeting_detect::SavedPosition{outer->x / scale + inner->width / scale -
                                           meeting_detect::kOverlayWidth +
                                           meeting_detect::kSavedOffset,
                                       outer->y / scale + meeting_detect::kSavedOffset};
}

// Main thread. The position file as stored now, if any.
std::optional<meeting_detect::SavedPosition> stored_position(shell::App& app) {
  auto path = meeting_detect::overlay_position_path(app);
  if (!path) return std::nullopt;
  std::ifstream in(*path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return meeting_detect::parse_saved_position(text);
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
    // Signed in, the main window shows the workspace and holds the focus: the panel hides when
    // it loses the focus, so the click comes after that.
    if (!main_window_up(pages, check) || !main_window_focused(app, pages, check, 60s)) return;

    // A click on the icon where the tray host shows it.
    std::optional<shell::Rect> icon;
    if (!check(pages.wait_on_main(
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
                       pages, tray::kPanelLabel,
                       "const p = " + last("tray-panel") +
                           "; return !!p && p.dataset.view === 'idle' && " + rows +
                           ".map((r) => r.querySelector('.vt-picker-name')?.textContent).join('|') "
                           "=== 'Anna K.';"),
                   60s),
               "tray panel lists the clients")) {
      report_page(pages, check, tray::kPanelLabel, "the click");
      return;
    }
    auto panel_visible = [&] { return visible(app, tray::kPanelLabel); };
    check(pages.wait_on_main(panel_visible, 10s), "panel on screen");

    // Anna K. picked in the panel: the recording starts and its widget names her and counts.
    auto pick = pages.eval(tray::kPanelLabel, rows +
                                                  ".find((r) => r.innerText.includes('Anna K.'))"
                                                  ".click(); return true;");
    if (!check(pick.ok() ? Status{} : Status(pick.error()), "pick Anna K. in the panel")) return;
    if (!check(pages.wait_on_main([&] { return recording::is_recording(app); }, 60s),
               "recording started"))
      return;
    if (!check(pages.wait_until(
                   page_true(pages, "widget",
                             "return " + last("widget-client") + "?.textContent === 'Anna K.' && " +
                                 last("widget-time") + "?.textContent >= '00:02';"),
                   60s),
               "widget shows the recording")) {
      report_page(pages, check, "widget", "the start");
      return;
    }
    bool widget_up = pages.answer_on_main([&] { return visible(app, "widget"); });
    check(widget_up ? Status{} : Status(error("not_visible")), "widget on screen");

    // The panel, opened again from the icon, follows the recording and stops it.
    if (!pages.answer_on_main(panel_visible) &&
        !check(click_centre(*icon), "click the tray icon again"))
      return;
    if (!check(pages.wait_until(page_true(pages, tray::kPanelLabel,
                                          "const b = " + last("tray-stop") +
                                              "; if (!b || b.disabled) return false; b.click(); "
                                              "return true;"),
                                60s),
               "stop from the panel")) {
      report_page(pages, check, tray::kPanelLabel, "the start");
      return;
    }
    if (!check(pages.wait_on_main([&] { return !recording::is_recording(app); }, 60s),
               "recording stopped"))
      return;

    // Detection on, as the settings page turns it on; then a call application records from the
    // microphone, and after its passes the overlay opens.
    auto enabled = pages.eval("main", R"(
        await window.__VANTOR_IPC__.invoke('set_meeting_detection_enabled', { enabled: true });
        return true;)");
    if (!check(enabled.ok() ? Status{} : Status(enabled.error()), "turn detection on")) return;
    if (!check(start_caller(zoom, scratch_.parent_path() / "caller", "zoom"), "start the caller"))
      return;
    if (!check(pages.wait_until(page_true(pages, meeting_detect::kOverlayLabel,
                                          "const p = " + last("overlay-pill") +
                                              "; return !!p && p.innerText.includes('Zoom') && "
                                              "!!" +
                                              last("overlay-dismiss") + ";"),
                                90s),
               "overlay asks about the call"))
      return;
    // Dragged by its body (not a button), the overlay moves with the pointer and the page stores
    // where it was left. The page fits the window to the pill only after it shows it, keeping the
    // window's right edge: until then the pill overhangs the window's left edge, and a spot picked
    // there is not on the pill once the window has grown. So the spot is taken once the window
    // holds the whole pill, away from its rounded ends, with the window's place read on both sides
    // of it.
    std::optional<meeting_detect::SavedPosition> before_drag;
    shell::Point origin{};
    double scale = 1.0;
    Json spot;
    auto window_place = [&](shell::Point& at, double& size_w, double& size_h) {
      return pages.answer_on_main([&] {
        auto w = app.get_window(meeting_detect::kOverlayLabel);
        auto inner = w ? w->inner_position() : Result<shell::Point>(error("no_window"));
        auto size = w ? w->inner_size() : Result<shell::Size>(error("no_window"));
        auto monitor = w ? w->current_monitor() : Result<shell::Monitor>(error("no_window"));
        if (!inner || !size || !monitor) return false;
        scale = monitor->scale > 0 ? monitor->scale : 1.0;
        at = *inner;
        size_w = size->width / scale;
        size_h = size->height / scale;
        before_drag = expected_saved(app);
        return before_drag.has_value();
      });
    };
    auto settled = [&]() -> Result<bool> {
      shell::Point first{}, second{};
      double w1 = 0, h1 = 0, w2 = 0, h2 = 0;
      if (!window_place(first, w1, h1)) return false;
      auto seen =
          pages.eval(meeting_detect::kOverlayLabel, "const p = " + last("overlay-pill") + R"(;
          const r = p.getBoundingClientRect();
          if (r.left < 0 || r.right > window.innerWidth) return null;
          const y = Math.round(r.top + r.height / 2);
          for (let x = r.left + r.height / 2; x < r.right - r.height / 2; x += 3) {
            const e = document.elementFromPoint(x, y);
            if (e && p.contains(e) && !e.closest('button, input, textarea, [data-no-drag]'))
              return [Math.round(x), y, window.innerWidth, window.innerHeight];
          }
          return null;)");
      if (!seen.ok()) return seen.error();
      if (!seen->is_array()) return false;
      if (!window_place(second, w2, h2)) return false;
      const bool same_place = first.x == second.x && first.y == second.y && w1 == w2 && h1 == h2;
      const bool page_fills = std::abs((*seen)[2].get<double>() - w2) < 1 &&
                              std::abs((*seen)[3].get<double>() - h2) < 1;
      if (!same_place || !page_fills) return false;
      origin = second;
      spot = *seen;
      return true;
    };
    if (!check(pages.wait_until(settled, 30s), "the overlay fits its pill and a spot to drag by"))
      return;
    const int gx = int(origin.x + spot[0].get<double>() * scale);
    const int gy = int(origin.y + spot[1].get<double>() * scale);
    auto matches = [&] {
      auto want = expected_saved(app);
      auto got = stored_position(app);
      return want && got && std::abs(want->x - got->x) < 0.5 && std::abs(want->y - got->y) < 0.5 &&
             std::abs(want->x - before_drag->x) >= 50;
    };
    if (!check(pointer("mousemove --sync " + std::to_string(gx) + " " + std::to_string(gy) +
                       " mousedown 1"),
               "press on the pill"))
      return;
    // The page starts watching once the drag has begun; while nothing is stored for the new place
    // the pointer goes on a little further, button still held.
    Status dragged = error("not_stored");
    int px = gx, py = gy;
    for (int step = 1; step <= 12 && !dragged.ok(); ++step) {
      px = gx + std::min(step, 8) * -30 - (step > 8 ? step : 0);
      py = gy + std::min(step, 8) * 25;
      (void)pointer("mousemove " + std::to_string(px) + " " + std::to_string(py));
      if (step >= 8) dragged = pages.wait_on_main(matches, 3s);
    }
    (void)pointer("mouseup 1");
    if (!dragged.ok()) {
      std::string seen;
      pages.answer_on_main([&] {
        auto want = expected_saved(app);
        auto got = stored_position(app);
        auto fmt = [](const std::optional<meeting_detect::SavedPosition>& p) {
          return p ? std::to_string(p->x) + "," + std::to_string(p->y) : std::string("none");
        };
        seen = "before " + fmt(before_drag) + ", window now " + fmt(want) + ", stored " + fmt(got);
        return true;
      });
      check(dragged, "the dragged place is stored (" + seen + ")");
      return;
    }
    // Let go, the stored place is where the window stayed.
    check(pages.wait_on_main(matches, 10s), "the stored place is where the overlay stayed");
    // The grabbed spot stayed under the pointer all the way, however late the page's press came.
    // The window manager may snap the window to a nearby edge by a few tens of pixels; a window
    // that starts from where the page's request found the pointer is left behind by 90 or more.
    constexpr double kSnap = 40;
    Status followed = error("no_window");
    std::string moved;
    pages.answer_on_main([&] {
      auto w = app.get_window(meeting_detect::kOverlayLabel);
      auto inner = w ? w->inner_position() : Result<shell::Point>(error("no_window"));
      if (!inner) return true;
      const double wx = inner->x - origin.x, wy = inner->y - origin.y;
      moved = std::to_string(int(wx)) + "," + std::to_string(int(wy)) + " for the pointer's " +
              std::to_string(px - gx) + "," + std::to_string(py - gy);
      followed = std::abs(wx - (px - gx)) <= kSnap && std::abs(wy - (py - gy)) <= kSnap
                     ? Status{}
                     : Status(error("window_lagged"));
      return true;
    });
    check(followed, "the overlay moved with the pointer (" + moved + ")");

    auto dismiss = pages.eval(meeting_detect::kOverlayLabel,
                              last("overlay-dismiss") + ".click(); return true;");
    if (!check(dismiss.ok() ? Status{} : Status(dismiss.error()), "dismiss the overlay")) return;
    // The answer reaches the program: the overlay goes and this meeting counts one dismissal.
    check(pages.wait_on_main(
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
