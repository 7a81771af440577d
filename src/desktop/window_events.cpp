#include "desktop/window_events.hpp"

#include "core/log.hpp"
#include "tray/panel.hpp"
#include "vaxo_chat/chat_window.hpp"

namespace vantor::desktop {

void on_window_event(shell::App& app, shell::WindowEvent& event) {
  tray::on_tray_panel_window_event(app, event);
  vaxo_chat::on_vaxo_chat_window_event(app, event);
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
