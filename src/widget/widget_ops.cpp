#include "widget/widget_ops.hpp"

#include "widget/generation.hpp"

namespace vantor::widget {
namespace {
WidgetGeneration& gen(shell::App& app) {
  return app.states().get<WidgetGeneration>();
}
}  // namespace

uint64_t current_generation(shell::App& app) {
  return gen(app).current.load();
}

void build_widget_window(shell::App& app) {
  auto o = shell::window_options("widget");
  o.url = "/widget/";
  o.title = "Vantor";
  o.size = {360, 120};
  o.decorations = false;
  o.transparent = true;
  o.always_on_top = true;
  o.skip_taskbar = true;
  o.resizable = false;
  o.focus = false;
  o.shadow = false;
  o.visible_on_all_workspaces = true;
  if (app.create_window(o)) gen(app).current.fetch_add(1);
}

void raise_widget_on_main(shell::App& app) {
  app.run_on_main([&app] {
    if (auto w = app.get_window("widget")) {
      (void)w->show();
      return;
    }
    build_widget_window(app);
  });
}

void apply_widget_end_op(shell::App& app, uint64_t generation) {
  if (gen(app).last_end_applied.exchange(generation) == generation) return;
  if (auto w = app.get_window("widget")) (void)w->close();
}

void dispatch_chat_window_op(shell::App& app) {
  app.run_on_main([&app] {
    if (auto w = app.get_window("vaxo-chat")) (void)w->close();
  });
}

void close_widget_on_hidden(shell::App& app, uint64_t generation) {
  app.run_on_main([&app, generation] {
    if (current_generation(app) != generation) return;
    apply_widget_end_op(app, generation);
    dispatch_chat_window_op(app);
  });
}

}  // namespace vantor::widget
