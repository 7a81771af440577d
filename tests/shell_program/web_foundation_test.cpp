// The embedded front end in the whole program: the main page boots from the program's own
// assets, and the pages reach the program through the page bridge.
#include "meeting_detect/overlay_ops.hpp"
#include "meeting_detect/state.hpp"
#include "tests/shell_program/program_harness.hpp"

using namespace vantor;
using shell::Json;
using vantor::testing::ProgramOnGtk;

namespace {

// What the main page looks like once React has taken over the pre-rendered document.
const char* kMainPageState = R"(
  const owned = (el) => Object.keys(el).some((k) => k.startsWith('__reactFiber'));
  const pages = [...document.querySelectorAll('[data-testid="main-page"]')];
  return {
    href: location.href,
    title: document.title,
    theme: document.documentElement.getAttribute('data-rs-theme'),
    live: pages.some(owned),
  };
)";

}  // namespace

TEST(ProgramWebFoundation, TheMainPageBootsFromTheEmbeddedAssetsAndPagesTakeTheProgramsTheme) {
  ProgramOnGtk program;
  ASSERT_TRUE(program.run([&](ProgramOnGtk& p) {
    Json state;
    EXPECT_TRUE(p.eval_until("main", kMainPageState, Json::parse(R"({
      "href": "app://localhost/", "title": "Vantor", "theme": "vantor", "live": true})"),
                             &state))
        << state.dump();

    // The main window tells the program its theme once mounted (light: nothing stored, and the
    // display prefers light); only then does the program's answer below stay put.
    const auto theme_file = p.data_dir() / "theme.json";
    ASSERT_TRUE(p.wait_until([&] { return std::filesystem::exists(theme_file); }));
    EXPECT_EQ(p.eval("main", "return await window.__VANTOR_IPC__.invoke('get_theme');"),
              Json(false));
    EXPECT_EQ(
        p.eval("main",
               "await window.__VANTOR_IPC__.invoke('set_theme', {dark: true, explicit: true});"
               "return await window.__VANTOR_IPC__.invoke('get_theme');"),
        Json(true));

    // A surface that follows the program asks it for the theme when it starts. Nothing in the
    // page's own storage or the system says dark, so dark can only come from that answer.
    // The signed-out main page holds meeting prompts back, which closes an overlay: the overlay
    // opens once it has done so.
    ASSERT_TRUE(p.wait_until([&] {
      auto st = p.app().states().try_get<meeting_detect::MeetingDetectState>();
      return st && st->with([](meeting_detect::MeetingDetect& m) { return m.onboarding; });
    }));
    meeting_detect::show_meeting_overlay(p.app());
    Json overlay;
    EXPECT_TRUE(p.eval_until("overlay", R"(
      const root = document.documentElement;
      return {
        mode: root.getAttribute('data-rs-color-mode'),
        dark: root.classList.contains('dark'),
        stored: localStorage.getItem('vantor:theme'),
        systemDark: matchMedia('(prefers-color-scheme: dark)').matches,
      };)",
                             Json::parse(R"({"mode":"dark","dark":true,"stored":null,
                                             "systemDark":false})"),
                             &overlay))
        << overlay.dump();
  }));
}
