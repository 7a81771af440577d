#include "desktop/window_events.hpp"

#include "core/log.hpp"

namespace vantor::desktop {

void on_window_event(shell::App& app, shell::WindowEvent& event) {
  if (event.label != "main") return;
  switch (event.kind) {
    case shell::WindowEvent::Kind::CloseRequested:
      // The program lives on in the tray; the page keeps its state.
      event.prevent_close();
      if (auto main = app.get_window("main")) (void)main->hide();
      break;
    case shell::WindowEvent::Kind::Focused:
      if (log::enabled(log::Level::Info)) log::info(log::kCapture, "main_focused");
      break;
    default:
      break;
  }
}

}  // namespace vantor::desktop
