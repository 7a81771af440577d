#include "meeting_detect/overlay_ops.hpp"

#include "meeting_detect/state.hpp"

namespace vantor::meeting_detect {

void hide_meeting_overlay(shell::App& app) {
  app.run_on_main([&app] {
    if (auto w = app.get_window("overlay")) {
      (void)w->hide();
      (void)w->close();
    }
  });
}

void meeting_overlay_dismiss(shell::App& app) {
  if (auto st = app.states().try_get<MeetingDetectState>()) {
    st->with([](MeetingDetect& m) {
      m.shown = m.ended = m.ended_declined = m.ask_mute = false;
      m.dismissed = true;
    });
  }
  hide_meeting_overlay(app);
}

}  // namespace vantor::meeting_detect
