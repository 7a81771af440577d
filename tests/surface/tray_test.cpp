/*
 * Checks the tray's badge drawing, tooltip clock, timer thread, capture status and panel window
 * against an in-process SurfaceProgram whose clock the tests move by hand. The tests call the tray
 * handlers directly or emit events through the app, run the queued main-thread work with pump or
 * drain, and then read the recorded tray or window. Capture lines and client events feed a shared
 * TrayStatusState, which the panel reads back as a snapshot. Clicks, focus loss, elapsed time and
 * low-memory mode decide whether the panel is shown, hidden or destroyed.
 */
#include <gtest/gtest.h>

#include <thread>

#include "fixture.hpp"
#include "tray/icon.hpp"
#include "tray/panel.hpp"
#include "tray/setup.hpp"
#include "tray/status.hpp"
#include "tray/timer.hpp"

namespace vantor::testing {
namespace {

using namespace std::chrono_literals;

// Pixels are four bytes each, in rows without padding: (23, 23) in a 32-pixel-wide image starts at
// byte (23 * 32 + 23) * 4 = 3036. The cast to size_t widens the product before it can overflow 32
// bits. Nothing checks the range, so x and y must lie inside the image.
std::array<uint8_t, 4> pixel(const shell::Rgba& img, uint32_t x, uint32_t y) {
  const uint8_t* p = &img.pixels[(size_t(y) * img.width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

TEST(TrayIcon, BadgeIsARedDiscWithAWhiteRingInTheCorner) {
  const auto& glyph = tray::tray_glyph();
  ASSERT_EQ(glyph.width, 32u);
  ASSERT_EQ(glyph.pixels.size(), 32u * 32 * 4);
  const auto badged = tray::tray_icon_image(true);
  const std::array<uint8_t, 4> red{229, 72, 77, 255}, white{255, 255, 255, 255};
  struct Case {
    uint32_t x, y;
    std::optional<std::array<uint8_t, 4>> want;  // none: the glyph's own pixel
  };
  // r = 8 at (24, 24): red up to 6.5, the white ring up to 8; distances from pixel centres.
  const Case cases[] = {
      {23, 23, red},           // 0.71
      {29, 23, red},           // 5.52
      {28, 28, red},           // 6.36
      {30, 23, white},         // 6.52
      {23, 17, white},         // 6.52
      {31, 23, white},         // 7.52
      {23, 16, white},         // 7.52
      {23, 15, std::nullopt},  // 8.51
      {30, 30, std::nullopt},  // 9.19
      {31, 31, std::nullopt},  // 10.6
      {16, 16, std::nullopt}, {0, 0, std::nullopt},
  };
  // The rows sit close to both edges: 6.36 and 6.52 on either side of the disc's 6.5, 7.52 and
  // 8.51 on either side of the ring's 8. A row without a colour must match the plain glyph, which
  // shows that the badge blends nothing outside its radius.
  for (const auto& c : cases) {
    auto want = c.want.value_or(pixel(glyph, c.x, c.y));
    EXPECT_EQ(pixel(badged, c.x, c.y), want) << c.x << "," << c.y;
  }
  EXPECT_EQ(tray::tray_icon_image(false).pixels, glyph.pixels);
}

// Half the image size halves the radius from 8 to 4, but the ring stays 1.5 wide: 8 - 6.5 and 4 -
// 2.5.
TEST(TrayIcon, BadgeScalesWithTheImageAndSkipsEmptyOnes) {
  shell::Rgba img{16, 16, std::vector<uint8_t>(16 * 16 * 4, 0)};
  tray::paint_badge(img);
  // r = 4 at (12, 12): red up to 2.5, white up to 4.
  EXPECT_EQ(pixel(img, 11, 11), (std::array<uint8_t, 4>{229, 72, 77, 255}));
  // The centre of this pixel is (15.5, 11.5), 3.54 from (12, 12), so it falls between 2.5 and 4.
  EXPECT_EQ(pixel(img, 15, 11), (std::array<uint8_t, 4>{255, 255, 255, 255}));
  // At 4.53 from the centre this pixel is outside the ring and keeps the zero bytes the image was
  // filled with.
  EXPECT_EQ(pixel(img, 11, 7), (std::array<uint8_t, 4>{0, 0, 0, 0}));
  // With a width of 0 there is no pixel to write, although the height is 32; the buffer must stay
  // empty.
  shell::Rgba empty{0, 32, {}};
  tray::paint_badge(empty);
  EXPECT_TRUE(empty.pixels.empty());
}

TEST(TrayTooltip, ClockTextAcrossOneHour) {
  SurfaceProgram p;
  ASSERT_TRUE(p.app->create_tray(tray::kTrayId, tray::tray_icon_image(false), "Vantor"));
  // Tooltip changes are applied by queued main-thread work, so the queue is pumped before each
  // read; without it the text could be the one from before the last call.
  auto tooltip = [&] {
    p.app->pump();
    return p.app->tray(tray::kTrayId)->tooltip;
  };
  // With no capture active a refresh gives the bare product name, without a time.
  tray::refresh_tray_tooltip(*p.app);
  EXPECT_EQ(tooltip(), "Vantor");

  tray::set_tray_capture_active(*p.app, true);
  EXPECT_EQ(tooltip(), "Vantor \u00b7 00:00");
  EXPECT_EQ(p.app->tray(tray::kTrayId)->image.pixels, tray::tray_icon_image(true).pixels);
  // The first number is the advance since the previous step, so the elapsed time adds up: 59, 65,
  // 3599, 3600 and 3725 seconds. Minutes are padded to two digits below an hour; from 3600 on an
  // unpadded hour is put in front, and 3725 = 3600 + 2 * 60 + 5 reads 1:02:05.
  const std::pair<int, const char*> steps[] = {
      {59, "00:59"}, {6, "01:05"}, {3534, "59:59"}, {1, "1:00:00"}, {125, "1:02:05"}};
  for (auto [advance, text] : steps) {
    p.clock->advance(std::chrono::seconds(advance));
    tray::refresh_tray_tooltip(*p.app);
    EXPECT_EQ(tooltip(), std::string("Vantor \u00b7 ") + text);
  }
  // A second start while active keeps the original start.
  tray::set_tray_capture_active(*p.app, true);
  EXPECT_EQ(tooltip(), "Vantor \u00b7 1:02:05");

  tray::set_tray_capture_active(*p.app, false);
  EXPECT_EQ(tooltip(), "Vantor");
  EXPECT_EQ(p.app->tray(tray::kTrayId)->image.pixels, tray::tray_glyph().pixels);
  // A start after a stop counts from zero again; the 3725 seconds of the earlier capture are not
  // carried over.
  tray::set_tray_capture_active(*p.app, true);
  EXPECT_EQ(tooltip(), "Vantor \u00b7 00:00");
}

TEST(TrayTimer, TicksOnlyWhileACaptureIsActive) {
  SurfaceProgram p;
  ASSERT_TRUE(p.app->create_tray(tray::kTrayId, tray::tray_icon_image(false), "Vantor"));
  // Sleeps on the fake clock now block until the test advances it, so the timer thread moves one
  // tick at a time.
  p.clock->set_blocking_sleep(true);
  auto pair = p.app->states().get<tray::TrayTimerWake>().pair;
  std::thread timer([&] { tray::run_tray_timer(*p.app, p.app->clock(), pair); });
  tray::set_tray_capture_active(*p.app, true);
  // Each advance waits until the timer thread is inside its sleep. Advancing earlier could let the
  // time pass before the sleep began, and the thread would then stay blocked.
  p.clock->wait_for_sleep_count(1);
  p.clock->advance(1s);
  p.clock->wait_for_sleep_count(2);
  p.clock->advance(1s);
  p.clock->wait_for_sleep_count(3);
  p.app->pump();
  EXPECT_EQ(p.app->tray(tray::kTrayId)->tooltip, "Vantor \u00b7 00:02");
  tray::set_tray_capture_active(*p.app, false);
  // This releases the third sleep, which began while the capture was still active.
  p.clock->advance(1s);
  // With no capture the thread waits for a wake rather than for the clock, so the stop has to come
  // before the join or the join would not return.
  tray::stop_tray_timer(*p.app);
  timer.join();
  // No sleep after the capture ended: the thread waited for a wake instead.
  p.app->pump();
  EXPECT_EQ(p.app->tray(tray::kTrayId)->tooltip, "Vantor");
  // Three sleeps of one second were begun; a fourth after the end of the capture would make this 4
  // s.
  EXPECT_EQ(p.clock->slept(), 3s);
}

// --- tray status ---

shell::Json snapshot(SurfaceProgram& p) {
  // Goes through the command as the panel's page would. Reading is not free of effects: in
  // low-memory mode a kept error is handed out by one call and is gone in the next.
  auto a = p.call("tray_panel_snapshot");
  EXPECT_FALSE(a.is_error()) << a.error;
  return a.json;
}

TEST(TrayStatus, SnapshotBeforeAnyEvent) {
  SurfaceProgram p;
  // Comparing the dumped text pins the order of the fields as well as their values.
  EXPECT_EQ(snapshot(p).dump(),
            R"({"phase":"idle","micSilent":false,"screenInterrupted":false,"client":null,)"
            R"("error":null})");
}

TEST(TrayStatus, RuleTableOverCaptureLines) {
  // The payloads are fed in order and the other fields describe the snapshot after the last one.
  // client_kept tells whether the client set beforehand is still there or has become null.
  struct Case {
    std::vector<shell::Json> payloads;
    const char* phase;
    bool mic_silent;
    bool screen;
    bool client_kept;
  };
  const shell::Json client = {{"id", "c1"}, {"name", "Ann"}};
  // Words must match whole, so recordingX and "mic_silent now" change nothing, while surrounding
  // whitespace and a trailing timestamp are accepted. A repeated "STATUS recording" clears the
  // warnings. A stop, or a termination while recording, drops the client; a failed disk write also
  // ends in idle but keeps it. A termination during processing leaves that phase alone.
  const Case cases[] = {
      {{"STATUS recording"}, "recording", false, false, true},
      {{"  STATUS recording 1767225600000\n"}, "recording", false, false, true},
      {{"STATUS recordingX"}, "idle", false, false, true},
      {{"STATUS recording", "WARN mic_silent", "WARN screen_interrupted"},
       "recording",
       true,
       true,
       true},
      {{"STATUS recording", "WARN mic_silent", "STATUS mic_recovered"},
       "recording",
       false,
       false,
       true},
      {{"STATUS recording", "WARN mic_silent now"}, "recording", false, false, true},
      {{"STATUS recording", "WARN mic_silent", "STATUS recording"},
       "recording",
       false,
       false,
       true},
      {{"STATUS recording", "STATUS processing /r/a.wav"}, "processing", false, false, true},
      {{"STATUS recording", "STATUS stopped /r/a.flac"}, "idle", false, false, false},
      {{"STATUS recording", "ERROR aec3_failed failover_raw"}, "recording", false, false, true},
      {{"STATUS recording", "ERROR vad_failed"}, "recording", false, false, true},
      {{"STATUS recording", "ERROR disk_write_failed"}, "idle", false, false, true},
      {{"STATUS recording", "TERMINATED 1"}, "idle", false, false, false},
      {{"STATUS processing /r/a.wav", "TERMINATED 0"}, "processing", false, false, true},
      // Payloads that are not a JSON string are ignored.
      {{"STATUS recording", 5, nullptr, shell::Json::object({{"line", "STATUS stopped"}}),
        shell::Json::array({"STATUS stopped"}), true},
       "recording",
       false,
       false,
       true},
  };
  for (const auto& c : cases) {
    // A fresh program for each row, so that no phase or warning carries over from the row before.
    SurfaceProgram p;
    tray::on_recording_client_for_tray(*p.app, client);
    for (const auto& line : c.payloads) tray::on_capture_event_for_tray(*p.app, line);
    auto s = snapshot(p);
    const auto where = c.payloads.front().dump() + " .. " + c.payloads.back().dump();
    EXPECT_EQ(s["phase"], c.phase) << where;
    EXPECT_EQ(s["micSilent"], c.mic_silent) << where;
    EXPECT_EQ(s["screenInterrupted"], c.screen) << where;
    EXPECT_EQ(s["client"], c.client_kept ? client : shell::Json(nullptr)) << where;
    // Rows with ERROR lines expect null as well: the low-memory flag, under which an error is kept
    // for the panel, is not set here.
    EXPECT_EQ(s["error"], nullptr) << where;
  }
}

TEST(TrayStatus, ClientAndBusyListenersTakeOddPayloads) {
  SurfaceProgram p;
  tray::on_recording_client_for_tray(*p.app, {{"id", "c1"}});
  tray::on_recording_client_for_tray(*p.app, {{"id", "c2"}});
  EXPECT_EQ(snapshot(p)["client"], (shell::Json{{"id", "c2"}}));
  tray::on_recording_client_for_tray(*p.app, nullptr);
  EXPECT_EQ(snapshot(p)["client"], nullptr);

  auto& st = p.app->states().get<tray::TrayStatusState>();
  // Each payload that is not a boolean follows a true, so reading false proves that it cleared the
  // flag and did not just leave it alone.
  const std::pair<shell::Json, bool> busy[] = {
      {true, true},  {"true", false},  {true, true}, {1, false},
      {true, true},  {nullptr, false}, {true, true}, {shell::Json::object(), false},
      {false, false}};
  for (const auto& [payload, want] : busy) {
    tray::on_tray_panel_busy(*p.app, payload);
    EXPECT_EQ(st.panel_busy.load(), want) << payload.dump();
  }
}

TEST(TrayStatus, EventsReachTheListenersThroughTheApp) {
  SurfaceProgram p;
  ASSERT_TRUE(tray::setup_tray_and_listeners(*p.app));
  // Stands for the panel's page emitting the event, whereas the two emits below come from the
  // program's side.
  p.app->page_emitted("tray", "vantor-tray-panel-busy", true, std::nullopt);
  EXPECT_TRUE(p.app->states().get<tray::TrayStatusState>().panel_busy.load());
  (void)p.app->emit("vantor-recording-client", shell::Json{{"id", "c9"}});
  (void)p.app->emit("vantor-capture-event", "STATUS recording");
  auto s = snapshot(p);
  EXPECT_EQ(s["phase"], "recording");
  EXPECT_EQ(s["client"], (shell::Json{{"id", "c9"}}));
  // The icon starts plain with the product name; the warm-up built the hidden panel.
  p.drain();
  auto icon = p.app->tray(tray::kTrayId);
  ASSERT_TRUE(icon);
  // The emitted "STATUS recording" changed the snapshot's phase only. The clock and the badge
  // follow set_tray_capture_active, which was not called.
  EXPECT_EQ(icon->tooltip, "Vantor");
  EXPECT_EQ(icon->image.pixels, tray::tray_glyph().pixels);
  auto panel = p.window("tray");
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->record().visible);
  EXPECT_EQ(panel->options().url, "/tray/");
  EXPECT_EQ(panel->options().size, (shell::Size{344, 484}));
  tray::stop_tray_timer(*p.app);
}

TEST(TrayStatus, LowMemoryKeepsAnErrorForOneSnapshotAndRevealsMain) {
  struct Case {
    const char* line;
    shell::Json error;
  };
  const Case cases[] = {{"ERROR mic_permission", "microphone"},
                        {"ERROR screen_permission detail", "screen"},
                        {"ERROR spawn_failed", "generic"}};
  for (const auto& c : cases) {
    // Low-memory mode needs both the flag and a small enough machine, here 8 GiB.
    SurfaceProgram p(8ull << 30);
    p.set_flag("vantor-perf-lowmem", true);
    tray::on_capture_event_for_tray(*p.app, "STATUS recording");
    tray::on_capture_event_for_tray(*p.app, c.line);
    // The first snapshot takes the error and the second finds none, so the order of these two
    // checks matters.
    EXPECT_EQ(snapshot(p)["error"], c.error) << c.line;
    EXPECT_EQ(snapshot(p)["error"], nullptr) << c.line;
  }
  {
    // With the panel open the page saw the error itself.
    SurfaceProgram p(8ull << 30);
    p.set_flag("vantor-perf-lowmem", true);
    ASSERT_TRUE(tray::build_tray_panel_window(*p.app));
    tray::on_capture_event_for_tray(*p.app, "ERROR mic_permission");
    EXPECT_EQ(snapshot(p)["error"], nullptr);
  }
  {
    // More than 16 GiB: no low-memory mode.
    SurfaceProgram p((16ull << 30) + 1);
    p.set_flag("vantor-perf-lowmem", true);
    tray::on_capture_event_for_tray(*p.app, "ERROR mic_permission");
    EXPECT_EQ(snapshot(p)["error"], nullptr);
  }
  {
    SurfaceProgram p(16ull << 30);
    p.set_flag("vantor-perf-lowmem", true);
    auto main = p.window("main");
    // Hidden first, so that being visible below can only come from the stopped capture.
    ASSERT_TRUE(p.app->get_window("main")->hide());
    tray::on_capture_event_for_tray(*p.app, "STATUS stopped /r/a.flac");
    p.app->pump();
    EXPECT_TRUE(main->record().visible);
    EXPECT_EQ(p.events("vantor-menu-action", "main"),
              (std::vector<shell::Json>{{{"action", "main_revealed"}}}));
  }
}

// --- tray panel ---

TEST(TrayPanel, PlacementAboveTheIconOrBelowAtTheTop) {
  struct Case {
    shell::Rect tray;
    shell::Size panel;
    shell::Point want;
  };
  // The centres line up: 1800 + 12 - 172 = 1640, and the panel ends at the icon's top: 1050 - 484
  // = 566. If that top would be negative the panel goes below the icon: 483 - 484 = -1 gives 483 +
  // 24 = 507, while 484 gives exactly 0 and stays above. Odd sizes are halved and truncated, 1801
  // + 12 - 172 = 1641. The x is not clamped, hence -60.
  const Case cases[] = {
      {{1800, 1050, 24, 24}, {344, 484}, {1640, 566}}, {{1800, 0, 24, 24}, {344, 484}, {1640, 24}},
      {{1801, 600, 25, 25}, {345, 484}, {1641, 116}},  {{100, 483, 24, 24}, {344, 484}, {-60, 507}},
      {{100, 484, 24, 24}, {344, 484}, {-60, 0}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(tray::panel_position(c.tray, c.panel), c.want) << c.tray.x << "," << c.tray.y;
}

// A released left button, the one kind of click that toggles the panel; tests change a single
// field to get the others. The default rectangle puts the panel at (1640, 566).
shell::TrayEvent click(shell::Rect rect = {1800, 1050, 24, 24}) {
  shell::TrayEvent ev;
  ev.kind = shell::TrayEvent::Kind::Click;
  ev.button = shell::TrayEvent::Button::Left;
  ev.button_up = true;
  ev.rect = rect;
  return ev;
}

// Sent through the app's window event handling under the panel's label, so the route from the
// event to the hide is covered too.
void lose_focus(SurfaceProgram& p) {
  shell::WindowEvent ev;
  ev.kind = shell::WindowEvent::Kind::Unfocused;
  ev.label = "tray";
  p.app->handle_window_event(ev);
}

TEST(TrayPanel, ClickOpensFocusLossHidesAndTheFollowingClickIsIgnored) {
  SurfaceProgram p;
  auto right = click();
  right.button = shell::TrayEvent::Button::Right;
  tray::on_tray_icon_event(*p.app, right);
  EXPECT_EQ(p.app->get_window("tray"), nullptr);
  auto down = click();
  down.button_up = false;
  tray::on_tray_icon_event(*p.app, down);
  EXPECT_EQ(p.app->get_window("tray"), nullptr);

  tray::on_tray_icon_event(*p.app, click());
  auto panel = p.window("tray");
  ASSERT_NE(panel, nullptr);
  auto r = panel->record();
  EXPECT_TRUE(r.visible);
  EXPECT_TRUE(r.focused);
  EXPECT_EQ(r.position, (shell::Point{1640, 566}));

  lose_focus(p);
  EXPECT_FALSE(panel->record().visible);
  // A click on the icon first takes the focus from the open panel and so hides it; without a pause
  // the same click would open it again. At 299 ms the click is still ignored, at 300 ms it opens.
  // The ignored click does not restart the wait.
  p.clock->advance(299ms);
  tray::on_tray_icon_event(*p.app, click());
  EXPECT_FALSE(panel->record().visible);
  p.clock->advance(1ms);
  tray::on_tray_icon_event(*p.app, click());
  EXPECT_TRUE(panel->record().visible);
  // A click on the open panel hides it.
  tray::on_tray_icon_event(*p.app, click());
  EXPECT_FALSE(panel->record().visible);
}

TEST(TrayPanel, DoubleClickDoesNotMoveTheStoredIconRectangle) {
  SurfaceProgram p;
  tray::on_tray_icon_event(*p.app, click({1000, 1050, 24, 24}));
  tray::on_tray_icon_event(*p.app, click());  // hides
  // Placed from this rectangle the panel would be at (0 + 12 - 172, 24) = (-160, 24).
  auto dbl = click({0, 0, 24, 24});
  dbl.kind = shell::TrayEvent::Kind::DoubleClick;
  tray::on_tray_icon_event(*p.app, dbl);
  auto moved = click({1800, 1050, 24, 24});
  moved.kind = shell::TrayEvent::Kind::Move;
  tray::on_tray_icon_event(*p.app, moved);
  auto open = click();
  open.rect = {1800, 1050, 24, 24};
  tray::on_tray_icon_event(*p.app, open);
  // The first click had placed the panel at x = 1000 + 12 - 172 = 840, so 1640 shows that the last
  // click placed it anew.
  EXPECT_EQ(p.window("tray")->record().position, (shell::Point{1640, 566}));
}

TEST(TrayPanel, LowMemoryReclaimsAHiddenPanelOnlyForTheLastScheduleAndNotWhileBusy) {
  SurfaceProgram p(8ull << 30);
  p.set_flag("vantor-perf-lowmem", true);
  auto& st = p.app->states().get<tray::TrayStatusState>();
  tray::on_tray_icon_event(*p.app, click());
  st.panel_busy = true;
  lose_focus(p);  // schedules; the fake clock lets 180 s pass at once
  p.drain();
  // Busy: postponed, the panel stays.
  ASSERT_NE(p.app->get_window("tray"), nullptr);
  // The end of the busy state is what lets the postponed reclaim go ahead and destroy the hidden
  // panel.
  tray::on_tray_panel_busy(*p.app, false);
  p.drain();
  EXPECT_EQ(p.app->get_window("tray"), nullptr);

  // Two hides, then a show in between: no reclaim acts on the open panel.
  tray::on_tray_icon_event(*p.app, click());
  auto& reclaim = p.app->states().get<tray::TrayReclaim>();
  uint64_t first;
  {
    tray::schedule_tray_reclaim(*p.app);
    // The token is shared with the reclaim code, so it is read under its mutex; the inner scope
    // gives the lock back before the next schedule.
    std::lock_guard lock(reclaim.mu);
    first = *reclaim.pending;
  }
  // A second schedule makes the first token stale, so the reclaim called with it below must leave
  // the panel alone.
  tray::schedule_tray_reclaim(*p.app);
  tray::reclaim_tray_panel(*p.app, first);  // stale token
  ASSERT_NE(p.app->get_window("tray"), nullptr);
  // After the cancel, draining the work still scheduled must not destroy the panel either.
  tray::cancel_tray_reclaim(*p.app);
  p.drain();
  EXPECT_NE(p.app->get_window("tray"), nullptr);
}

TEST(TrayPanel, WarmUpSkippedInLowMemoryMode) {
  SurfaceProgram p(8ull << 30);
  p.set_flag("vantor-perf-lowmem", true);
  tray::warm_up_tray_panel(*p.app);
  p.app->pump();
  EXPECT_EQ(p.app->get_window("tray"), nullptr);
  p.set_flag("vantor-perf-lowmem", false);
  tray::warm_up_tray_panel(*p.app);
  p.app->pump();
  EXPECT_NE(p.app->get_window("tray"), nullptr);
  // The total covers both calls: the skipped warm-up returned without sleeping, and the other
  // waited 5 s before it queued the build.
  EXPECT_EQ(p.clock->slept(), 5000ms);
}

}  // namespace
}  // namespace vantor::testing
