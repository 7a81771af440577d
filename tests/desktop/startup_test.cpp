/*
 * Tests how the program is put together at start: commands are bound to a dispatcher, the app is
 * assembled with plugins, states and handlers, and then built from the generated context. The
 * tests follow that order on a headless app in a temporary data folder and look at what is left
 * behind, such as log lines and file modes. Log sinks are installed for the whole process, so a
 * test removes its sink before it reads the results. Other tests cover the compiled-in hosts, the
 * stack on which the context is built and the reaction to a second launch.
 */
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "config/app_config.hpp"
#include "core/log.hpp"
#include "desktop/command_bindings.hpp"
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
    // The whole list is compared in order, so an added, missing or moved plugin fails, and the
    // autostart flag must make no difference to it.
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
    // Takes the sink away before the file is read and before the next round builds an app with a
    // log of its own.
    log::uninstall();
    std::ifstream in(dir.path / "com.vantor.desktop" / "logs" / "capture.log");
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_NE(ss.str().find("[vantor::capture][INFO] startup_probe"), std::string::npos);
  }
}

// The hosts compiled into the program: the updater and the dictation download both use the one
// configured storage host, and no host is a reserved name that can never resolve.
TEST(Startup, ServiceHostsAreTheConfiguredOnes) {
  const auto& b = config::build_settings();
  // An empty host counts as reserved too, so a setting left blank fails the test. The length is
  // compared first because the subtraction would wrap around for a host shorter than the suffix.
  // For "api.example" the comparison starts at 11 - 8 = 3 and matches.
  auto reserved = [](const std::string& host) {
    if (host.empty()) return true;
    for (std::string tld : {".invalid", ".test", ".example", ".localhost"})
      if (host.size() >= tld.size() && host.compare(host.size() - tld.size(), tld.size(), tld) == 0)
        return true;
    return false;
  };
  for (const auto& host : {b.cloud_domain, b.storage_host, b.api_host, b.web_host, b.booking_host})
    EXPECT_FALSE(reserved(host)) << host;
  auto ctx = config::generate_context();
  EXPECT_EQ(ctx.plugins["updater"]["endpoints"],
            shell::Json::array({"https://" + b.storage_host +
                                "/storage/v1/object/public/app-releases/latest.json"}));
  EXPECT_EQ(
      dictation_model_source().base_url,
      "https://" + b.storage_host + "/storage/v1/object/public/models/parakeet-tdt-0.6b-v3-fp16/");
}

// A data folder left readable by others (an older version, a copy by hand) is private once the
// program has started, and the capture log is 0600 whatever the umask.
TEST(Startup, DataFoldersArePrivateAndTheLogIs0600) {
  // A path that cannot be read gives 01000, a value outside the 0777 mask, so a missing file can
  // never pass for one with the expected mode.
  auto mode_of = [](const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 0777 : 01000u;
  };
  // The first round starts without a data folder, the second with one whose modes are too open, so
  // both creating and tightening are covered.
  for (bool existing : {false, true}) {
    TempDir dir;
    fs::create_directories(dir.path / "run");
    ::chmod((dir.path / "run").c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", (dir.path / "run").c_str(), 1);
    const auto data = dir.path / "com.vantor.desktop";
    if (existing) {
      fs::create_directories(data / "recordings");
      fs::create_directories(data / "logs");
      std::ofstream(data / "logs" / "capture.log") << "earlier\n";
      ::chmod(data.c_str(), 0755);
      ::chmod((data / "recordings").c_str(), 0777);
      ::chmod((data / "logs").c_str(), 0755);
      ::chmod((data / "logs" / "capture.log").c_str(), 0644);
    }
    // With a umask of 0 no permission bits are removed for the program: a file created with the
    // usual 0666 would stay 0666. The modes checked below therefore have to come from the program
    // itself.
    const mode_t old_mask = ::umask(0);
    {
      shell::HeadlessApp app({"vantor"}, AppPaths::at(data));
      Dispatcher d;
      bind_all_commands(d);
      assemble(app, d);
      ASSERT_TRUE(app.build(config::generate_context()).ok());
      log::info("vantor::capture", "mode_probe");
      log::uninstall();
    }
    ::umask(old_mask);
    EXPECT_EQ(mode_of(data), 0700u) << existing;
    EXPECT_EQ(mode_of(data / "logs"), 0700u) << existing;
    EXPECT_EQ(mode_of(data / "logs" / "capture.log"), 0600u) << existing;
    // The recordings folder is checked just in the round where the test created it.
    if (existing) {
      EXPECT_EQ(mode_of(data / "recordings"), 0700u);
    }
  }
}

TEST(Startup, ContextIsBuiltOnAn8MiBStack) {
  size_t seen = 0;
  // The callback measures the thread it runs on and stores the size in a local of this test, which
  // is read after the call has returned.
  auto r = build_context_on_big_stack([&] {
    pthread_attr_t attr;
    // Reads the attributes of the running thread, not the defaults for new ones, and the attribute
    // object has to be destroyed afterwards.
    pthread_getattr_np(pthread_self(), &attr);
    pthread_attr_getstacksize(&attr, &seen);
    pthread_attr_destroy(&attr);
    return shell::AppConfig{};
  });
  ASSERT_TRUE(r.ok());
  EXPECT_GE(seen, 8u * 1024 * 1024);

  // An exception in the callback comes back as a failed result instead of ending the process. The
  // code is a fixed text and does not carry the exception's message.
  auto failed = build_context_on_big_stack(
      []() -> shell::AppConfig { throw std::runtime_error("bad asset table"); });
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.code(), "the creation of the generated application context ended abnormally");
}

TEST(Startup, SecondInstanceShowsMainUnlessAutostarted) {
  // The flag has to match exactly: upper case or an added "=yes" counts as an ordinary launch,
  // which shows the window.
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
    // The window starts hidden, so being visible afterwards can be credited to the call under
    // test.
    main.visible = false;
    auto w = app.create_window(main).value();
    on_second_instance(app, c.args, "/");
    // Removed before the first assertion that can leave the test, so a failure does not leave this
    // sink installed for later tests.
    log::uninstall();
    ASSERT_EQ(sink->records().size(), 1u);
    EXPECT_EQ(sink->records()[0].target, "vantor::capture::single_instance");
    EXPECT_EQ(sink->records()[0].message, c.record);
    auto rec = static_cast<shell::HeadlessWindow&>(*w).record();
    EXPECT_EQ(rec.visible, c.shown);
    // Focus goes together with showing: an autostarted second launch must neither show the window
    // nor focus it.
    EXPECT_EQ(rec.focused, c.shown);
  }
}
