// The whole program on a private display and cloud, signed out at start: the main window asks for
// a sign-in link, the link from the cloud's outbox comes back as a deep link, the home view shows
// the seeded therapist's sessions, and Ctrl+K pressed on the display opens the command palette.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/program_e2e/road_fixture.hpp"

namespace vantor {
namespace {
using shell::Json;
using namespace std::chrono_literals;

constexpr const char* kSeedEmail = "demo@vantor.test";

// Buttons by their text and typing into a controlled input, for the scripts below.
const std::string kHelpers = R"(
  const button = (text) => [...document.querySelectorAll('button')].find((b) => b.innerText.replace(/\s+/g, ' ').trim() === text);
  const type = (input, value) => {
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, value);
    input.dispatchEvent(new Event('input', { bubbles: true }));
  };
)";

// Keys go to the display's focused window, as a person's would: the main window gets the focus.
Status press_on_main_window(const std::string& keys) {
  const std::string cmd =
      "id=$(xdotool search --onlyvisible --name '^Vantor$' | head -n 1) && [ -n \"$id\" ] && "
      "xdotool windowfocus --sync \"$id\" && xdotool key --clearmodifiers " +
      keys;
  return std::system(cmd.c_str()) == 0 ? Status{} : Status(error("xdotool_failed"));
}

using MainWindowRoad = testing::RoadTest;

TEST_F(MainWindowRoad, SignsInThroughTheMailedLinkShowsSessionsAndOpensThePalette) {
  std::string link;
  auto failures = run_program(
      [&](shell::App& app, testing::PageDriver& pages, const testing::RoadTest::Check& check) {
        auto page_true = [&](const std::string& body) {
          return testing::RoadTest::page_true(pages, "main", kHelpers + body);
        };
        auto shown = [&](const std::string& step) {
          auto text = pages.eval("main", "return document.body.innerText.slice(0, 600);");
          check(error(text.ok() ? text->dump() : text.code()), "the page after " + step);
        };
        auto step = [&](const std::string& what, const std::string& body,
                        std::chrono::seconds limit = 30s) {
          if (check(pages.wait_until(page_true(body), limit), what)) return true;
          shown(what);
          return false;
        };

        // Consent, the address, the request for a link.
        if (!step("the sign-in card",
                  "const b = button('Continue with Email'); if (!b) return false; "
                  "const box = document.querySelector('.vt-consent input'); "
                  "if (box && !box.checked) box.click(); b.click(); return true;",
                  120s) ||
            !step("the e-mail card",
                  "const input = document.querySelector('[data-testid=\"auth-email\"] "
                  "input[type=\"email\"]'); if (!input) return false; type(input, '" +
                      std::string(kSeedEmail) + "'); return true;") ||
            !step("the link asked for",
                  "const b = button('Email me a link'); if (!b || b.disabled) return false; "
                  "b.click(); return true;") ||
            !step("the link sent", "return document.body.innerText.includes('Check your inbox');"))
          return;

        // The newest link mailed to the therapist, handed to the program as the system would.
        auto outbox = cloud_get("/__fake/outbox");
        if (!check(outbox.ok() ? Status{} : Status(outbox.error()), "read the outbox")) return;
        auto mails = Json::parse(outbox->body, nullptr, false);
        for (const auto& m : mails.is_array() ? mails : Json::array())
          if (m.value("email", "") == kSeedEmail) link = m.value("link", "");
        if (!check(
                link.rfind("vantor://auth/callback?", 0) == 0 ? Status{} : Status(error("no_link")),
                "a sign-in link in the outbox"))
          return;
        pages.on_main([&] { (void)app.emit("deep-link://new-url", Json::array({link})); });

        // Signed in: the shell with the seeded session of Anna K., fifty minutes long.
        if (!step("the home view",
                  "return !!" + testing::last("workspace") + " && !!" + testing::last("home-view") +
                      ";",
                  60s) ||
            !step("the seeded session listed",
                  "return [...document.querySelectorAll('[data-testid=\"session-row\"]')]"
                  ".some((r) => r.innerText.includes('Anna K.') && "
                  "/50\\smin/.test(r.innerText));"))
          return;

        // Real key presses on the display: the palette opens and takes the typed text.
        if (!check(press_on_main_window("ctrl+k"), "press Ctrl+K")) return;
        if (!step("the palette open",
                  "const box = document.querySelector('[data-testid=\"command-list\"] "
                  "input[role=\"combobox\"]'); return !!box && document.activeElement === box;"))
          return;
        if (!check(press_on_main_window("A n n a"), "type in the palette")) return;
        if (!step("the palette lists the client",
                  "const list = document.querySelector('[data-testid=\"command-list\"]'); "
                  "return !!list && list.querySelector('input').value === 'Anna' && "
                  "[...list.querySelectorAll('[role=\"option\"]')].some((o) => "
                  "o.innerText.includes('Anna K.'));"))
          return;
        if (!check(press_on_main_window("ctrl+k"), "press Ctrl+K again")) return;
        step("the palette closed",
             "return !document.querySelector('[data-testid=\"command-list\"]');");
      },
      /*signed_in=*/false);
  ASSERT_TRUE(failures.empty()) << testing::joined(failures);
  EXPECT_FALSE(link.empty());
}

}  // namespace
}  // namespace vantor
