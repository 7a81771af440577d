// The whole program with the therapist's public site served on loopback as the product's web host:
// the website editor's preview shows the live site in a frame of the main window, the site's page
// inside it can call no command (the signed-in session stays unread and unchanged in the secure
// store), and the main window itself never turns into the site.
#include <gtest/gtest.h>

#include <memory>

#include "secure_store/secret_service.hpp"
#include "secure_store/secure_store.hpp"
#include "tests/program_e2e/road_fixture.hpp"

namespace vantor {
namespace {
using shell::Json;
using namespace std::chrono_literals;

constexpr const char* kSessionKey = "sb-127-auth-token";

using SitePreviewRoad = testing::RoadTest;

TEST_F(SitePreviewRoad, PreviewFrameShowsTheSiteWhichCanCallNoCommandNorTakeTheWindow) {
  ASSERT_FALSE(site_url_.empty()) << "run through tests/program_e2e/with_site_road_services.sh";
  const std::string token = session_["access_token"].get<std::string>();
  std::string identifier;
  Json frame_report;

  auto site_log = [&]() -> Result<Json> {
    auto got = testing::http_get(site_url_ + "/__log", {});
    if (!got) return got.error();
    auto j = Json::parse(got->body, nullptr, false);
    if (!j.is_object()) return error("site_log_unreadable");
    return j;
  };
  auto requested = [](const Json& log, const std::string& path) {
    for (const auto& p : log["requests"])
      if (p == path) return true;
    return false;
  };

  auto failures = run_program([&](shell::App& app, testing::PageDriver& pages,
                                  const testing::RoadTest::Check& check) {
    identifier = app.config().identifier;
    auto page_true = [&](const std::string& body) {
      return testing::RoadTest::page_true(pages, "main", body);
    };
    auto step = [&](const std::string& what, const std::string& body,
                    std::chrono::seconds limit = 30s) {
      if (check(pages.wait_until(page_true(body), limit), what)) return true;
      auto text = pages.eval("main", "return document.body.innerText.slice(0, 600);");
      check(error(text.ok() ? text->dump() : text.code()), "the page after " + what);
      return false;
    };

    // Signed in, then the website section of settings and its Preview tab.
    if (!step("the home view", "return !!" + testing::last("home-view") + ";", 120s)) return;
    if (!check(pages.eval("main", "location.href = '/?settings=1&section=site'; return true;").ok()
                   ? Status{}
                   : Status(error("navigation_script_failed")),
               "open the site settings"))
      return;
    if (!step("the site editor ready",
              "const e = " + testing::last("site-editor") +
                  "; return !!e && e.dataset.state === 'ready';",
              60s) ||
        !step("the preview tab",
              "const t = " + testing::last("site-tab-preview") +
                  "; if (!t) return false; "
                  // The tabs switch on the press of the button, as a person's click starts.
                  "t.dispatchEvent(new MouseEvent('mousedown', { bubbles: true, button: 0 })); "
                  "return t.getAttribute('aria-selected') === 'true';") ||
        !step("the preview frame on the site's address",
              "const f = " + testing::last("site-preview-frame") +
                  "; if (!f) return false; const r = f.getBoundingClientRect(); "
                  "return f.src === '" +
                  site_url_ + "/demo_site' && r.width > 0 && r.height > 0;"))
      return;

    // The site's page ran inside the frame and reported what its calls got.
    auto reported = [&]() -> Result<bool> {
      auto log = site_log();
      if (!log) return log.error();
      for (const auto& r : (*log)["reports"])
        if (r.value("path", "") == "/demo_site") {
          frame_report = r;
          return true;
        }
      return false;
    };
    if (!check(pages.wait_until(reported, 60s), "the site's page reports from the frame")) return;

    // The same read from the program's own page succeeds: the refusal above is about the caller.
    auto own = pages.eval("main",
                          "return await window.__VANTOR_IPC__.invoke('secure_store_get', { key: '" +
                              std::string(kSessionKey) + "' });");
    check(own.ok() && own->is_string() &&
                  own->get<std::string>().find("access_token") != std::string::npos
              ? Status{}
              : Status(error(own.ok() ? own->dump() : own.code())),
          "the program's page reads the session");

    // The window itself asked to show the site: the request goes out, the page stays ours.
    if (!check(pages.eval("main", "window.__stays = 'ours'; location.href = '" + site_url_ +
                                      "/top-attempt'; return true;")
                       .ok()
                   ? Status{}
                   : Status(error("navigation_script_failed")),
               "send the window to the site"))
      return;
    auto settled = [&]() -> Result<bool> {
      auto log = site_log();
      if (!log) return log.error();
      if (!requested(*log, "/top-attempt")) return false;
      auto view = pages.view_state("main");
      if (!view) return view.error();
      return !view->loading;
    };
    if (!check(pages.wait_until(settled, 30s), "the window's navigation asked and settled")) return;
    auto view = pages.view_state("main");
    check(view.ok() && view->uri.rfind(std::string(shell::kPageOrigin) + "/", 0) == 0
              ? Status{}
              : Status(error(view.ok() ? view->uri : view.code())),
          "the window still shows our page");
    auto stays = pages.eval("main", "return window.__stays ?? null;");
    check(stays.ok() && *stays == "ours" ? Status{}
                                         : Status(error(stays.ok() ? stays->dump() : stays.code())),
          "the window's document is the one it had");
  });
  ASSERT_TRUE(failures.empty()) << testing::joined(failures);

  // Inside the frame: the site's own origin, no bridge, and every command call failed without
  // carrying the session.
  ASSERT_TRUE(frame_report.is_object());
  EXPECT_EQ(frame_report.value("origin", ""), site_url_);
  EXPECT_EQ(frame_report.value("top", true), false);
  EXPECT_EQ(frame_report.value("bridge", true), false);
  ASSERT_TRUE(frame_report["results"].is_array());
  EXPECT_EQ(frame_report["results"].size(), 3u) << frame_report.dump();
  for (const auto& r : frame_report["results"]) {
    EXPECT_EQ(r.value("ok", true), false) << r.dump();
    EXPECT_EQ(r.value("text", "").find(token), std::string::npos) << r.dump();
    EXPECT_EQ(r.value("text", "").find("access_token"), std::string::npos) << r.dump();
  }

  // No page of the site ever ran as the window's document.
  auto log = site_log();
  ASSERT_TRUE(log.ok()) << log.code();
  for (const auto& r : (*log)["reports"]) EXPECT_EQ(r.value("top", true), false) << r.dump();

  // The session is still in the secure store: the frame's write did not land (the program's page
  // may have saved a refreshed session of its own meanwhile).
  secure_store::SecureStore store(std::make_shared<secure_store::SecretServiceCredentials>());
  auto kept = store.load(identifier, kSessionKey);
  ASSERT_TRUE(kept.ok()) << kept.code();
  ASSERT_TRUE(kept->has_value());
  EXPECT_NE(**kept, "written-by-the-site");
  auto kept_session = Json::parse(**kept, nullptr, false);
  ASSERT_TRUE(kept_session.is_object()) << **kept;
  EXPECT_TRUE(kept_session.contains("access_token"));
}

}  // namespace
}  // namespace vantor
