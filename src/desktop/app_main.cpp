#include <cstdio>
#include <cstdlib>

#include "config/app_config.hpp"
#include "desktop/backend.hpp"
#include "desktop/run.hpp"
#include "platform/exit_signals.hpp"
#include "recording/exit_deferral.hpp"
#include "shell/embedded_assets.hpp"

namespace vantor::desktop {

void app_main(int argc, char** argv) {
  // 1. The launch instant, before anything else.
  auto clock = real_clock();
  auto launch = clock->now();
  platform::block_exit_signals();
  std::vector<std::string> args(argv, argv + argc);

  auto paths = AppPaths::from_environment();
  if (!paths) {
    std::fprintf(stderr, "failed to build Vantor app: %s\n", paths.code().c_str());
    std::exit(101);
  }
  // 3-6. Builder, plugins, states, handlers.
  auto app = make_program_app(args, *paths, clock, launch);
  static Dispatcher dispatcher;
  bind_all_commands(dispatcher);
  assemble(*app, dispatcher);

  // 7. The configuration, built on its own thread with a big stack.
  auto context =
      build_context_on_big_stack([] { return config::generate_context(&shell::program_assets()); });
  if (!context) {
    std::fprintf(stderr, "%s\n", context.code().c_str());
    std::exit(101);
  }
  // 8. Build: plugins are set up in order (a second launch ends here).
  auto built = app->build(std::move(context).value());
  if (!built) {
    std::fprintf(stderr, "failed to build Vantor app: %s\n", built.code().c_str());
    std::exit(101);
  }
  platform::watch_exit_signals([&app = *app](int) { app.request_exit(0); });
  // 9. The event loop keeps the main thread.
  int code = app->run(recording::on_run_event);
  app->exit_process(code);
}

}  // namespace vantor::desktop
