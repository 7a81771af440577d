/*
 * Checks how the dark or light choice is made, stored and announced. Pure tables cover the
 * decision from file text and system preference, and the system preference from portal value and
 * theme name. The fixture runs the real commands in a headless app: set_theme goes through the
 * dispatcher, changes ThemeState, sends an event to the windows and hands the file write to
 * SettingsWriter. Those writes wait in a holder until a test releases them, in order or newest
 * first, so a file check has to follow the release. apply_stored_theme goes the other way, from
 * theme.json and the system preference to the state and the window colour.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "desktop/dispatcher.hpp"
#include "recording/states.hpp"
#include "settings/settings_writer.hpp"
#include "shell/headless/headless_app.hpp"
#include "tests/support/held_threads.hpp"
#include "theme/system_theme.hpp"
#include "theme/theme.hpp"

namespace vantor::theme {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as written for exact comparison. A missing file reads as an empty
// string.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(ThemeDecision, FileAndSystemTable) {
  struct Case {
    std::optional<std::string> file;
    Result<bool> system;
    bool dark;
  };
  // A boolean dark in the file wins unless explicit is literally false; a missing or non-boolean
  // explicit, such as "no", still lets the file win. Absent or malformed text, or a dark that is
  // not a boolean, such as 1, hands the choice to the system. A failed system query then counts as
  // light, so dark true with explicit false and no_theme gives false.
  const Case cases[] = {
      {std::nullopt, true, true},
      {std::nullopt, false, false},
      {"{\"dark\":true}", false, true},
      {"{\"dark\":false}", true, false},
      {"{\"dark\":true,\"explicit\":true}", false, true},
      {"{\"dark\":true,\"explicit\":false}", false, false},
      {"{\"dark\":false,\"explicit\":false}", true, true},
      {"{\"dark\":true,\"explicit\":\"no\"}", false, true},
      {"{\"explicit\":true}", true, true},
      {"{\"dark\":\"yes\"}", false, false},
      {"{\"dark\":1}", true, true},
      {"[true]", false, false},
      {"not json", true, true},
      {"{\"dark\":true", false, false},
      {"{\"dark\":\"\xFF\"}", true, true},
      {std::nullopt, Result<bool>(error("no_theme")), false},
      {"{\"dark\":true,\"explicit\":false}", Result<bool>(error("no_theme")), false},
  };
  // The system value is passed as a callable, not as a ready result. In the failure message -1
  // stands for a failed query.
  for (const auto& c : cases)
    EXPECT_EQ(decide_dark(c.file, [&] { return c.system; }), c.dark)
        << c.file.value_or("<none>") << " system " << (c.system.ok() ? *c.system : -1);
}

// Compared as text, so key order and the absence of spaces are fixed too.
TEST(ThemeFile, WrittenFormIsExact) {
  EXPECT_EQ(theme_file_text(true, false), "{\"dark\":true,\"explicit\":false}");
  EXPECT_EQ(theme_file_text(false, true), "{\"dark\":false,\"explicit\":true}");
}

class ThemeAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep tests apart when several run at once.
    root = fs::temp_directory_path() /
           ("vantor-theme-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An earlier process with the same id may have left a theme.json, which would break the tests
    // that expect none.
    fs::remove_all(root);
    app = std::make_unique<shell::HeadlessApp>(std::vector<std::string>{"vantor"},
                                               AppPaths::at(root / "com.vantor.desktop"));
    app->states().emplace<recording::ThemeState>();
    // The spawner puts each write into the holder instead of running it, which makes the order of
    // writes a test's choice.
    app->states().emplace<settings::SettingsWriter>(writes.spawner());
    d.bind("set_theme", set_theme_command);
    d.bind("get_theme", get_theme_command);
    shell::Handlers h;
    h.invoke = [this](shell::App& a, shell::InvokeRequest r, shell::Responder resp) {
      return d.invoke(a, std::move(r), std::move(resp));
    };
    app->set_handlers(std::move(h));
    EXPECT_TRUE(app->build({}).ok());
    main = app->create_window(shell::window_options("main")).value();
    // A second window, so a test can see that an event reaches more than the window that sent the
    // command.
    EXPECT_TRUE(app->create_window(shell::window_options("widget")).ok());
  }
  void TearDown() override {
    // The app goes first because its invoke handler captures this and uses d, which as a later
    // member would otherwise be destroyed before it.
    app.reset();
    fs::remove_all(root);
  }
  fs::path file() const { return root / "com.vantor.desktop" / "theme.json"; }
  bool dark_state() { return app->states().get<recording::ThemeState>().snapshot(); }
  // Empty as long as no colour has been set on the main window, which tells "not painted" from
  // "painted light".
  std::optional<std::array<uint8_t, 4>> background() {
    return static_cast<shell::HeadlessWindow&>(*main).record().background;
  }
  // The writes the commands started on threads of their own, held here until the test runs them.
  vantor::testing::HeldThreads writes;
  fs::path root;
  std::unique_ptr<shell::HeadlessApp> app;
  std::shared_ptr<shell::Window> main;
  desktop::Dispatcher d;
};

TEST_F(ThemeAppTest, StoredThemeSetsStateAndPaintsTheMainWindow) {
  app->set_prefers_dark(false);
  fs::create_directories(file().parent_path());
  // The temporary stream closes at the end of the statement, so the text is on disk before
  // apply_stored_theme reads it.
  std::ofstream(file()) << "{\"dark\":true}";
  apply_stored_theme(*app, *main);
  EXPECT_TRUE(dark_state());
  EXPECT_EQ(background(), (std::array<uint8_t, 4>{10, 10, 10, 255}));

  // The same dark value, now marked not explicit, gives way to the light system, and the window is
  // repainted from dark to light.
  std::ofstream(file()) << "{\"dark\":true,\"explicit\":false}";
  apply_stored_theme(*app, *main);
  EXPECT_FALSE(dark_state());
  EXPECT_EQ(background(), (std::array<uint8_t, 4>{247, 245, 246, 255}));
}

TEST_F(ThemeAppTest, NoFileFollowsTheSystemAndAFailedQueryIsLight) {
  app->set_prefers_dark(true);
  apply_stored_theme(*app, *main);
  EXPECT_TRUE(dark_state());
  // The state is dark from the step before, so the false below shows that a failed query actively
  // sets light.
  app->set_prefers_dark(Result<bool>(error("no_portal")));
  apply_stored_theme(*app, *main);
  EXPECT_FALSE(dark_state());
  EXPECT_FALSE(fs::exists(file()));  // reading never creates it
}

TEST_F(ThemeAppTest, SetThemeStoresAnnouncesAndWrites) {
  auto a = app->invoke_wait("main", "set_theme", shell::Json{{"dark", true}, {"explicit", false}});
  ASSERT_FALSE(a.is_error()) << a.error;
  EXPECT_TRUE(a.json.is_null());
  EXPECT_TRUE(dark_state());
  EXPECT_EQ(app->invoke_wait("main", "get_theme").json, true);
  for (const char* label : {"main", "widget"}) {
    auto ev = app->delivered(label);
    ASSERT_EQ(ev.size(), 1u) << label;
    EXPECT_EQ(ev[0].event, "vantor-theme");
    EXPECT_EQ(ev[0].payload, true);
  }
  EXPECT_FALSE(fs::exists(file()));  // not on the command's thread
  writes.run_in_order();
  EXPECT_EQ(slurp(file()), "{\"dark\":true,\"explicit\":false}");
  EXPECT_FALSE(background());  // the command leaves the window's colour alone

  // A restart on a light system: the stored choice was not explicit, so it starts light.
  app->set_prefers_dark(false);
  // Reads the file written above: dark true with explicit false defers to the system, now light,
  // although the state was still dark.
  apply_stored_theme(*app, *main);
  EXPECT_FALSE(dark_state());
}

TEST_F(ThemeAppTest, TwoQuickSetsLeaveTheSecond) {
  ASSERT_FALSE(
      app->invoke_wait("main", "set_theme", shell::Json{{"dark", true}, {"explicit", true}})
          .is_error());
  ASSERT_FALSE(
      app->invoke_wait("main", "set_theme", shell::Json{{"dark", false}, {"explicit", false}})
          .is_error());
  // The second write's thread finishes first; the first one's, coming late, must not land.
  EXPECT_EQ(writes.held(), 2u);
  writes.run_newest_first();
  EXPECT_EQ(slurp(file()), "{\"dark\":false,\"explicit\":false}");
  // The state follows the order of the commands, whatever order the writes ran in.
  EXPECT_EQ(app->invoke_wait("main", "get_theme").json, false);
}

// One call lacks explicit, the other has a string for dark. Both must be refused before the state,
// the event or the write is touched.
TEST_F(ThemeAppTest, MissingOrWrongArgumentChangesNothing) {
  auto a = app->invoke_wait("main", "set_theme", shell::Json{{"dark", true}});
  EXPECT_TRUE(a.is_error());
  auto b = app->invoke_wait("main", "set_theme", shell::Json{{"dark", "yes"}, {"explicit", true}});
  EXPECT_TRUE(b.is_error());
  EXPECT_FALSE(dark_state());
  EXPECT_TRUE(app->delivered().empty());
  // The stronger check of the two: a queued write would be held, so the file would be absent even
  // if one had been started.
  EXPECT_EQ(writes.held(), 0u);
  EXPECT_FALSE(fs::exists(file()));
}

// Gives fixed answers in place of the bus and the GTK settings, so the order of the fallbacks can
// be tested without a desktop.
class ScriptedSource final : public SystemThemeSource {
 public:
  ScriptedSource(std::optional<uint32_t> scheme, std::optional<std::string> name)
      : scheme_(scheme), name_(std::move(name)) {}
  std::optional<uint32_t> portal_color_scheme() override { return scheme_; }
  std::optional<std::string> gtk_theme_name() override { return name_; }

 private:
  std::optional<uint32_t> scheme_;
  std::optional<std::string> name_;
};

TEST(SystemTheme, PortalThenThemeNameThenLight) {
  struct Case {
    std::optional<uint32_t> scheme;
    std::optional<std::string> name;
    bool dark;
  };
  // Portal values 1 and 2 decide whatever the name says. With 0 or no value the name decides: it
  // is dark when it ends in dark after a hyphen or colon, in either case, so Yaru-Dark counts and
  // Darkish does not. With no usable answer from either, the result is light, as for 7 without a
  // name.
  const Case cases[] = {
      {1, "Adwaita", true},
      {2, "Adwaita-dark", false},
      {0, "Adwaita-dark", true},
      {0, "Adwaita", false},
      {std::nullopt, "Adwaita:dark", true},
      {std::nullopt, "Yaru-Dark", true},
      {std::nullopt, "Darkish", false},
      {std::nullopt, std::nullopt, false},
      {7, std::nullopt, false},
  };
  for (const auto& c : cases) {
    ScriptedSource src(c.scheme, c.name);
    EXPECT_EQ(system_prefers_dark(src), c.dark)
        << (c.scheme ? std::to_string(*c.scheme) : "none") << " " << c.name.value_or("none");
  }
}

}  // namespace
}  // namespace vantor::theme
