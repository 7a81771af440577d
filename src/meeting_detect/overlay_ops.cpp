/*
 * Runs the small always-on-top meeting window from creation to close and remembers where the user
 * put it. Requests from any thread are queued to the main thread, where the window is built or
 * closed. Placement is computed in logical pixels from the monitor and the saved file, then scaled
 * to physical ones. Closing also keeps a hidden main window hidden, with a delayed check on a
 * thread of its own.
 */
#include "meeting_detect/overlay_ops.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>

#include "shell/types.hpp"

#include "meeting_detect/state.hpp"
#include "settings/settings_writer.hpp"

namespace vantor::meeting_detect {

using Json = shell::Json;

shell::WindowOptions overlay_window_options() {
  auto o = shell::window_options(kOverlayLabel);
  o.url = "/overlay/";
  o.title = "Vantor";
  o.size = {kOverlayWidth, kOverlayHeight};
  o.decorations = false;
  o.transparent = true;
  o.always_on_top = true;
  o.skip_taskbar = true;
  o.shadow = false;
  o.focus = false;
  o.resizable = false;
  o.minimizable = false;
  o.closable = false;
  o.accepts_first_click = true;
  o.visible_on_all_workspaces = true;
  o.visible = true;
  return o;
}

std::optional<std::filesystem::path> overlay_position_path(shell::App& app) {
  const auto& dir = app.paths().local_data();
  if (dir.empty()) return std::nullopt;
  return dir / "meeting-overlay-pill-position.json";
}

std::optional<SavedPosition> parse_saved_position(std::string_view text) {
  bool duplicate = false;
  std::set<std::string> seen;
  Json::parser_callback_t cb = [&](int depth, Json::parse_event_t ev, Json& parsed) {
    // Depth 1 means the keys of the outermost object. The parser would silently keep one of two
    // equal keys, so the repeat is caught here and the whole text refused; repeats deeper down are
    // ignored.
    if (ev == Json::parse_event_t::key && depth == 1 &&
        !seen.insert(parsed.get<std::string>()).second)
      duplicate = true;
    return true;
  };
  // Without exceptions, malformed text comes back as a discarded value.
  Json doc = Json::parse(text.begin(), text.end(), cb, /*allow_exceptions=*/false);
  if (doc.is_discarded() || duplicate) return std::nullopt;
  const Json* x = nullptr;
  const Json* y = nullptr;
  if (doc.is_object()) {
    auto ix = doc.find("x");
    auto iy = doc.find("y");
    if (ix == doc.end() || iy == doc.end()) return std::nullopt;
    x = &*ix;
    y = &*iy;
  } else if (doc.is_array() && doc.size() == 2) {
    x = &doc[0];
    y = &doc[1];
  } else {
    return std::nullopt;
  }
  if (!x->is_number() || !y->is_number()) return std::nullopt;
  return SavedPosition{x->get<double>(), y->get<double>()};
}

// Expects finite numbers: others would be written as null, which the parser above refuses.
std::string saved_position_text(double x, double y) {
  Json doc = Json::object();
  doc["x"] = x;
  doc["y"] = y;
  return doc.dump();
}

shell::Point place_overlay(const shell::Monitor& monitor,
                           const std::optional<SavedPosition>& saved) {
  // An unusable scale counts as 1, which also avoids dividing by zero.
  const double scale = monitor.scale > 0 ? monitor.scale : 1.0;
  const double w = monitor.frame.width / scale;
  const double h = monitor.frame.height / scale;
  shell::Point p;
  if (!saved || !std::isfinite(saved->x) || !std::isfinite(saved->y)) {
    // A monitor 1920 pixels wide at scale 1.25 is 1536 logical pixels, so x becomes 1536 - 232 - 4
    // = 1300.
    p = {w - kOverlayWidth - 4, 20};
  } else {
    // Takes the stored offset off again and clamps. On a 1920 wide monitor at scale 1, a saved
    // 1900 becomes 1888 and is held at 1688, while a saved 5 becomes -7 and is held at 0. The
    // inner max keeps the bound at 0 on a monitor smaller than the overlay.
    p.x = std::min(std::max(w - kOverlayWidth, 0.0), std::max(saved->x - kSavedOffset, 0.0));
    p.y = std::min(std::max(h - kOverlayHeight, 0.0), std::max(saved->y - kSavedOffset, 0.0));
  }
  // Relative to the monitor that holds the overlay, which need not sit at the desktop's origin.
  p.x += monitor.frame.x / scale;
  p.y += monitor.frame.y / scale;
  return p;
}

namespace {

std::optional<SavedPosition> read_saved_position(shell::App& app) {
  auto path = overlay_position_path(app);
  if (!path) return std::nullopt;
  std::ifstream in(*path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return parse_saved_position(text);
}

}  // namespace

void build_overlay_window(shell::App& app) {
  // An overlay that already exists is shown where it stands; the saved position is read only for a
  // new one.
  if (auto existing = app.get_window(kOverlayLabel)) {
    (void)existing->show();
    return;
  }
  auto built = app.create_window(overlay_window_options());
  if (!built) return;
  auto window = *built;
  auto monitor = window->current_monitor();
  // With no monitor reported the window stays where the system put it.
  if (!monitor) return;
  // The place is worked out in logical pixels; windows move in physical ones.
  const shell::Point at = place_overlay(*monitor, read_saved_position(app));
  const double scale = monitor->scale > 0 ? monitor->scale : 1.0;
  (void)window->set_position({at.x * scale, at.y * scale});
}

void close_overlay_window(shell::App& app) {
  auto overlay = app.get_window(kOverlayLabel);
  if (!overlay) return;
  // If the visibility cannot be read, main counts as visible and is left alone. It is read before
  // the close, because closing the overlay may bring main up.
  bool main_visible = true;
  if (auto main = app.get_window("main")) {
    auto v = main->is_visible();
    if (v) main_visible = *v;
  }
  (void)overlay->hide();
  (void)overlay->close();
  if (main_visible) return;
  try {
    // The wait would block the main thread, so it runs on a detached one. That thread holds app by
    // reference, so app must outlive it.
    std::thread([&app] { restore_main_after_overlay(app); }).detach();
  } catch (...) {
    // No thread: the main window may stay up; nothing else depends on it.
  }
}

void restore_main_after_overlay(shell::App& app) {
  app.clock()->sleep_for(std::chrono::milliseconds(300));
  (void)app.run_on_main([&app] {
    // Looked up again after the wait, since the window may have gone by then.
    auto main = app.get_window("main");
    if (!main) return;
    auto v = main->is_visible();
    if (v && *v) (void)main->hide();
  });
}

void show_meeting_overlay(shell::App& app) {
  (void)app.run_on_main([&app] { build_overlay_window(app); });
}

void hide_meeting_overlay(shell::App& app) {
  (void)app.run_on_main([&app] { close_overlay_window(app); });
}

void meeting_overlay_dismiss(shell::App& app) {
  // The state is marked before the close is queued, and its lock is released by then.
  if (auto st = app.states().try_get<MeetingDetectState>())
    st->with([](MeetingDetect& m) { m.dismiss(); });
  hide_meeting_overlay(app);
}

void save_meeting_overlay_position(shell::App& app, double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  auto path = overlay_position_path(app);
  if (!path) return;
  auto writer = app.states().try_get<settings::SettingsWriter>();
  if (!writer) return;
  // Placement subtracts the same offset: a page position of 100 is stored as 112 and comes back as
  // 100.
  writer->spawn_detached(*path, saved_position_text(x + kSavedOffset, y + kSavedOffset));
}

}  // namespace vantor::meeting_detect
