#include <gtest/gtest.h>
#include <pthread.h>

#include <fstream>
#include <sstream>

#include "config/app_config.hpp"
#include "core/log.hpp"
#include "desktop/run.hpp"
#include "drafts/drafts_lock.hpp"
#include "meeting_detect/state.hpp"
#include "recording/states.hpp"
#include "shell/headless/headless_app.hpp"
#include "tests/support/temp_dir.hpp"
#include "zoom_import/zoom_roots.hpp"

using namespace vantor;
using namespace vantor::desktop;
namespace fs = std::filesystem;

namespace {
using vantor::testing::TempDir;
}  // namespace

TEST(Startup, PluginsStatesAndHandlersInOrderWithOrWithoutAutostart) {
  for (auto args :
       {std::vector<std::string>{"vantor"}, std::vector<std::string>{"vantor", "--autostarted"}}) {
    TempDir dir;
    setenv("XDG_RUNTIME_DIR", dir.path.c_str(), 1);
    shell::HeadlessApp app(args, AppPaths::at(dir.path / "com.vantor.desktop"));
    Dispatcher d;
    bind_all_commands(d);
    assemble(app, d);
    EXPECT_EQ(app.plugin_names(),
              (std::vector<std::string>{"single-instance", "log", "deep-link", "opener", "os",
                                        "shell", "dialog", "fs", "notification", "updater",
                                        "process", "positioner", "autostart"}));
    // The eight states exist with their initial values before anything runs.
    EXPECT_EQ(app.states().get<recording::RecordingState>().snapshot().kind,
              recording::RecordingSlot::Kind::Idle);
    EXPECT_FALSE(app.states().get<recording::RecordingClockState>().snapshot().has_value());
    EXPECT_FALSE(app.states().get<recording::PendingExitState>().pending.load());
    EXPECT_FALSE(app.states().get<recording::RecordingClientState>().snapshot().has_value());
    EXPECT_FALSE(app.states().get<recording::ThemeState>().snapshot());
    (void)app.states().get<drafts::DraftsLock>();
    EXPECT_FALSE(app.states().get<meeting_detect::MeetingDetectState>().snapshot().enabled);
    EXPECT_TRUE(app.states().get<zoom_import::ZoomRoots>().snapshot().empty());

    ASSERT_TRUE(app.build(config::generate_context()).ok());
    // The log plugin is set up: capture records reach the file.
    log::info("vantor::capture", "startup_probe");
    log::uninstall();
    std::ifstream in(dir.path / "com.vantor.desktop" / "logs" / "capture.log");
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_NE(ss.str().find("[vantor::capture][INFO] startup_probe"), std::string::npos);
  }
}

TEST(Startup, ContextIsBuiltOnAn8MiBStack) {
  size_t seen = 0;
  auto r = build_context_on_big_stack([&] {
    pthread_attr_t attr;
    pthread_getattr_np(pthread_self(), &attr);
    pthread_attr_getstacksize(&attr, &seen);
    pthread_attr_destroy(&attr);
    return shell::AppConfig{};
  });
  ASSERT_TRUE(r.ok());
  EXPECT_GE(seen, 8u * 1024 * 1024);

  auto failed = build_context_on_big_stack(
      []() -> shell::AppConfig { throw std::runtime_error("bad asset table"); });
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.code(), "the creation of the generated application context ended abnormally");
}

TEST(Startup, SecondInstanceShowsMainUnlessAutostarted) {
  struct Case {
    std::vector<std::string> args;
    const char* record;
    bool shown;
  } cases[] = {
      {{"vantor"}, "second_instance_rejected autostarted=false", true},
      {{"vantor", "--autostarted"}, "second_instance_rejected autostarted=true", false},
      {{"vantor", "--AUTOSTARTED"}, "second_instance_rejected autostarted=false", true},
      {{"vantor", "--autostarted=yes"}, "second_instance_rejected autostarted=false", true},
  };
  for (const auto& c : cases) {
    auto sink = std::make_shared<log::MemorySink>();
    log::install(sink);
    shell::HeadlessApp app;
    shell::WindowOptions main;
    main.label = "main";
    main.visible = false;
    auto w = app.create_window(main).value();
    on_second_instance(app, c.args, "/");
    log::uninstall();
    ASSERT_EQ(sink->records().size(), 1u);
    EXPECT_EQ(sink->records()[0].target, "vantor::capture::single_instance");
    EXPECT_EQ(sink->records()[0].message, c.record);
    auto rec = static_cast<shell::HeadlessWindow&>(*w).record();
    EXPECT_EQ(rec.visible, c.shown);
    EXPECT_EQ(rec.focused, c.shown);
  }
}
