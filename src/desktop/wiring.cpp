#include "desktop/wiring.hpp"

#include "after_stop/flow.hpp"
#include "recording/capture_link.hpp"
#include "tray/timer.hpp"
#include "widget/widget_ops.hpp"

namespace vantor::desktop {

void wire_modules(shell::App& app) {
  auto& h = recording::capture_link(app).hooks;

  h.after_stop_reflecting = [&app] {
    return after_stop::current_state(app).phase == after_stop::Phase::Reflecting;
  };
  h.after_stop_phase_is_live = [&app] {
    return after_stop::current_state(app).phase == after_stop::Phase::Live;
  };
  h.after_stop_config = [&app] {
    auto s = after_stop::session_flags(app);
    return recording::AfterStopConfigView{s.enabled, s.ask_client, s.reflect, s.stopped_here};
  };
  h.after_stop_stopped = [](shell::App& a, const recording::StoppedEvent& e) {
    after_stop::feed_after_stop_event(
        a, after_stop::ev::Stopped{e.family, e.upload, e.ask_client, e.reflect});
  };
  h.after_stop_ended = [](shell::App& a) {
    after_stop::feed_after_stop_event(a, after_stop::ev::Ended{});
  };
  h.after_stop_recording_started = after_stop::after_stop_recording_started;

  h.raise_widget_on_main = widget::raise_widget_on_main;
  h.show_widget_for_recording = [](shell::App& a) {
    (void)a.run_on_main([&a] { widget::rebuild_widget_window(a); });
  };
  h.refresh_widget_after_capture = widget::refresh_widget_window;
  h.set_tray_capture_active = tray::set_tray_capture_active;
}

}  // namespace vantor::desktop
