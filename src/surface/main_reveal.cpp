/*
 * Hands the showing and focusing of the main window to the main thread; the command's null reply
 * says nothing about whether the window appeared.
 */
#include "surface/main_reveal.hpp"

#include "core/log.hpp"

namespace vantor::surface {

void request_main_reveal(shell::App& app) {
  if (log::enabled(log::Level::Info)) log::info(log::kCapture, "main_reveal via=command");
  (void)app.run_on_main([&app] { apply_main_reveal(app); });
}

void apply_main_reveal(shell::App& app) {
  auto main = app.get_window("main");
  if (!main) return;
  auto visible = main->is_visible();
  // Read before show(), which would change the answer; a failed query counts as not hidden, so no
  // event is sent.
  const bool was_hidden = visible.ok() && !*visible;
  (void)main->show();
  (void)main->set_focus();
  if (was_hidden)
    (void)app.emit_to("main", "vantor-menu-action", shell::Json{{"action", "main_revealed"}});
}

Result<shell::Reply> reveal_main_window_command(shell::CommandCall& call) {
  request_main_reveal(call.app);
  return shell::Reply{shell::Json(nullptr)};
}

}  // namespace vantor::surface
