#include "desktop/reveal.hpp"

#include <cstdio>

#include "desktop/app_menu.hpp"
#include "desktop/builtin_commands.hpp"

namespace vantor::desktop {

std::atomic<bool>& main_window_revealed() {
  static std::atomic<bool> revealed{false};
  return revealed;
}

void on_main_page_load(shell::App& app, const shell::PageLoad& load) {
  if (load.label != "main" || !load.finished) return;
  if (has_autostarted_arg(app.args())) return;
  if (main_window_revealed().exchange(true)) return;
  if (auto main = app.get_window("main")) {
    (void)main->show();
    (void)main->set_focus();
  }
}

void reveal_main_after_delay(shell::App& app) {
  app.clock()->sleep_for(kRevealDelay);
  (void)app.run_on_main([&app] {
    if (main_window_revealed().exchange(true)) return;
    if (auto main = app.get_window("main")) {
      (void)main->show();
      (void)main->set_focus();
    }
  });
}

void reveal_main(shell::App& app) {
  auto main = app.get_window("main");
  if (!main) return;
  auto visible = main->is_visible();
  const bool was_hidden = visible.ok() && !*visible;
  (void)main->unminimize();
  (void)main->show();
  (void)main->set_focus();
  if (was_hidden) emit_main_reveal_action(app);
}

void emit_main_reveal_action(shell::App& app) {
  auto sent = emit_menu_action(app, shell::Json{{"action", "main_revealed"}});
  if (!sent) std::fprintf(stderr, "failed to emit main_revealed: %s\n", sent.code().c_str());
}

}  // namespace vantor::desktop
