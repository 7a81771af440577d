// The whole program on a private display, sound server and cloud: a recording started from the
// widget's page and stopped from its pill ends as a FLAC in the cloud's upload store, and its draft
// is marked uploaded.
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "config/app_config.hpp"
#include "desktop/backend.hpp"
#include "desktop/run.hpp"
#include "recording/exit_deferral.hpp"
#include "secure_store/secret_service.hpp"
#include "secure_store/secure_store.hpp"
#include "shell/gtk/gtk_app.hpp"
#include "tests/program_e2e/page_driver.hpp"
#include "tests/program_e2e/served_pages.hpp"
#include "widget/widget_ops.hpp"

namespace vantor {
namespace {
namespace fs = std::filesystem;
using shell::Json;
using namespace std::chrono_literals;

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct HttpAnswer {
  long status = 0;
  std::string body;
};

size_t collect(char* data, size_t size, size_t n, void* out) {
  static_cast<std::string*>(out)->append(data, size * n);
  return size * n;
}

Result<HttpAnswer> http_get(const std::string& url, const std::vector<std::string>& headers) {
  CURL* c = curl_easy_init();
  if (!c) return error("curl_init_failed");
  curl_slist* list = nullptr;
  for (const auto& h : headers) list = curl_slist_append(list, h.c_str());
  HttpAnswer a;
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, list);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &a.body);
  curl_easy_setopt(c, CURLOPT_TIMEOUT, 30L);
  CURLcode rc = curl_easy_perform(c);
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &a.status);
  curl_slist_free_all(list);
  curl_easy_cleanup(c);
  if (rc != CURLE_OK) return error(std::string("http_failed: ") + curl_easy_strerror(rc));
  return a;
}

// The drafts file of the program's recordings folder; an empty list while it does not exist.
Json read_drafts(const AppPaths& paths) {
  auto text = read_file(paths.recordings_dir() / "drafts.json");
  auto j = Json::parse(text, nullptr, false);
  return j.is_array() ? j : Json::array();
}

std::optional<Json> draft_at(const AppPaths& paths, const std::string& path) {
  for (const auto& d : read_drafts(paths))
    if (d.value("path", "") == path) return d;
  return std::nullopt;
}

std::string family_of(const std::string& path) {
  auto name = fs::path(path).stem().string();
  return name.substr(0, name.find('-', std::string("recording-").size()));
}

// The last match of a selector: the exported markup stays ahead of the live tree in the document.
std::string last(const std::string& test_id) {
  return "[...document.querySelectorAll('[data-testid=\"" + test_id + "\"]')].at(-1)";
}

class RecordingRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* ready = std::getenv("VANTOR_E2E_CLOUD");
    ASSERT_NE(ready, nullptr) << "run through tests/program_e2e/with_road_services.sh";
    auto cloud = Json::parse(read_file(ready), nullptr, false);
    ASSERT_TRUE(cloud.is_object());
    cloud_url_ = cloud["url"].get<std::string>();
    anon_key_ = cloud["anonKey"].get<std::string>();
    session_ = cloud["session"];
    user_id_ = session_["user"]["id"].get<std::string>();

    auto data_home = std::getenv("XDG_DATA_HOME");
    ASSERT_NE(data_home, nullptr);
    scratch_ = fs::path(data_home).parent_path() / "pages";
    const fs::path web = fs::path(VANTOR_SOURCE_DIR) / "web";
    std::string built_for = read_file(web / ".stamps" / "e2e-build.url");
    ASSERT_FALSE(built_for.empty()) << "the fake-cloud pages are not built (scripts/build)";
    auto pages = testing::serve_pages_for_cloud(web / ".e2e-out", built_for, cloud_url_, scratch_);
    ASSERT_TRUE(pages.ok()) << pages.code();
    pages_ = std::move(pages).value();

    auto paths = AppPaths::from_environment();
    ASSERT_TRUE(paths.ok()) << paths.code();
    paths_ = *paths;
  }

  // The signed-in session where the pages keep it inside the program: the secure store.
  void seed_session(const std::string& service) {
    secure_store::SecureStore store(std::make_shared<secure_store::SecretServiceCredentials>());
    ASSERT_TRUE(store.store(service, "sb-127-auth-token", session_.dump()).ok());
  }

  Result<HttpAnswer> cloud_get(const std::string& path) {
    return http_get(cloud_url_ + path,
                    {"apikey: " + anon_key_,
                     "Authorization: Bearer " + session_["access_token"].get<std::string>()});
  }

  std::string cloud_url_;
  std::string anon_key_;
  Json session_;
  std::string user_id_;
  fs::path scratch_;
  std::unique_ptr<testing::ServedPages> pages_;
  AppPaths paths_ = AppPaths::at("/nonexistent");
};

TEST_F(RecordingRoad, StartedInTheWidgetStoppedFromItsPillUploadedByTheMainWindow) {
  // Like the program, the test never tears the app down: its threads (capture listener, pool,
  // hover loop) may still be winding up when the loop ends, and the process ends soon after.
  shell::App* app =
      desktop::make_program_app({"vantor"}, paths_, real_clock(), real_clock()->now()).release();
  auto& gtk = dynamic_cast<shell::GtkApp&>(*app);
  auto* dispatcher = new desktop::Dispatcher;
  desktop::bind_all_commands(*dispatcher);
  desktop::assemble(*app, *dispatcher);
  auto context = desktop::build_context_on_big_stack(
      [this] { return config::generate_context(&pages_->table); });
  ASSERT_TRUE(context.ok()) << context.code();
  context->sidecar = VANTOR_CAPTURE_BIN;
  seed_session(context->identifier);
  ASSERT_TRUE(app->build(std::move(context).value()).ok());

  testing::PageDriver pages(gtk);
  std::string recording;  // the path start_recording chose
  std::vector<std::string> failures;
  auto check = [&](const Status& s, const std::string& step) {
    if (!s) failures.push_back(step + ": " + s.code());
    return s.ok();
  };
  auto page_true = [&](const std::string& label, const std::string& body) {
    return [&, label, body]() -> Result<bool> {
      auto v = pages.eval(label, body);
      if (!v) return v.error();
      return v->is_boolean() && v->get<bool>();
    };
  };

  std::thread scenario([&] {
    // The main window reads the session from the secure store and opens the therapist's
    // workspace.
    if (!check(pages.wait_until(page_true("main", "return !!" + last("workspace") + ";"), 120s),
               "main window signed in")) {
      auto shown = pages.eval("main", "return document.body.innerText.slice(0, 400);");
      failures.push_back("the main window shows: " + (shown.ok() ? shown->dump() : shown.code()));
      return;
    }

    // The client of the coming session, as the main window sets it, before the widget reads it.
    auto chosen = pages.eval("main", R"(
      window.__VANTOR_IPC__.invoke('set_recording_client',
        { client: { id: 'client-1', label: 'Velna (example)', avatar: '' } })
        .then(() => { window.__clientChosen = true; });
      return true;)");
    if (!check(chosen.ok() ? Status{} : Status(chosen.error()), "choose the client")) return;
    if (!check(pages.wait_until(page_true("main", "return window.__clientChosen === true;"), 30s),
               "client chosen"))
      return;

    // A widget before any recording, as the after-stop flow raises it; the recording starts from
    // its own start control.
    pages.on_main([&] { widget::show_or_build_widget(*app); });
    if (!check(pages.wait_until(
                   page_true("widget", "return !!" + last("widget-start-recording") + " && !" +
                                           last("widget-start-recording") + ".disabled;"),
                   60s),
               "idle widget with its start control"))
      return;
    auto start = pages.eval("widget", last("widget-start-recording") + ".click(); return true;");
    if (!check(start.ok() ? Status{} : Status(start.error()), "start from the widget")) return;

    // The start builds a new widget for the recording; its pill names the client and counts. Twelve
    // seconds of tone keep the recording from counting as one without speech.
    check(pages.wait_until(
              [&]() -> Result<bool> {
                for (const auto& d : read_drafts(paths_))
                  if (d.value("status", "") == "recording") recording = d.value("path", "");
                return !recording.empty();
              },
              60s),
          "recording draft");
    if (recording.empty()) return;
    if (!check(pages.wait_until(
                   page_true("widget", "return " + last("widget-client") +
                                           "?.textContent === 'Velna (example)' && " +
                                           last("widget-time") + "?.textContent >= '00:12';"),
                   60s),
               "widget shows the recording"))
      return;

    // The pointer over the pill: the program's hover loop brings up pause and stop.
    pages.on_main([&] {
      auto w = app->get_window("widget");
      if (!w) return;
      auto p = w->outer_position();
      auto s = w->outer_size();
      if (!p || !s) return;
      GdkDisplay* display = gdk_display_get_default();
      GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
      // The pill: 208 x 56 at 12 pixels from the window's top and right edges.
      gdk_device_warp(pointer, gdk_display_get_default_screen(display),
                      static_cast<int>(p->x + s->width - 12 - 104),
                      static_cast<int>(p->y + 12 + 28));
    });
    if (!check(pages.wait_until(
                   page_true("widget", "return !!" + last("widget-stop-recording") + ";"), 30s),
               "stop control shown on hover")) {
      std::string where;
      pages.on_main([&] {
        auto w = app->get_window("widget");
        auto p = w ? w->outer_position() : Result<shell::Point>(error("no widget"));
        auto c = w ? w->cursor_position() : Result<shell::Point>(error("no widget"));
        if (p && c)
          where = std::to_string(p->x) + "," + std::to_string(p->y) + " cursor " +
                  std::to_string(c->x) + "," + std::to_string(c->y);
      });
      auto html = pages.eval("widget", "return document.body.innerHTML;");
      failures.back() += " at " + where + " " + (html ? html->dump() : html.code());
      return;
    }
    auto stop = pages.eval("widget", last("widget-stop-recording") + ".click(); return true;");
    if (!check(stop.ok() ? Status{} : Status(stop.error()), "stop click")) return;

    // Under five minutes: once the post-pass made the FLAC, the main window asks whether to keep
    // it.
    if (!check(pages.wait_until(page_true("main", "return !!" + last("short-recording-save") + ";"),
                                180s),
               "short-recording question"))
      return;
    auto save = pages.eval("main", last("short-recording-save") + ".click(); return true;");
    if (!check(save.ok() ? Status{} : Status(save.error()), "save click")) return;

    // The main window uploads it and marks the draft.
    check(pages.wait_until(
              [&]() -> Result<bool> {
                for (const auto& d : read_drafts(paths_)) {
                  if (family_of(d.value("path", "")) != family_of(recording)) continue;
                  if (d["uploaded_at_ms"].is_number()) {
                    recording = d.value("path", "");
                    return true;
                  }
                }
                return false;
              },
              180s),
          "draft uploaded");
  });

  std::thread ender([&] {
    scenario.join();
    pages.on_main([&] {
      if (auto w = app->get_window("widget")) (void)w->destroy();
      app->exit(0);
    });
  });
  int code = app->run(recording::on_run_event);
  ender.join();
  EXPECT_EQ(code, 0);
  ASSERT_TRUE(failures.empty()) << failures.front();

  // The draft: the final FLAC, bound to the cloud's session and marked uploaded.
  auto draft = draft_at(paths_, recording);
  ASSERT_TRUE(draft.has_value());
  EXPECT_EQ(fs::path(recording).extension(), ".flac");
  EXPECT_EQ(draft->value("status", ""), "ready");
  EXPECT_EQ((*draft)["client"].value("id", ""), "client-1");
  ASSERT_TRUE((*draft)["session_id"].is_string());
  std::string session_id = (*draft)["session_id"].get<std::string>();
  EXPECT_EQ((*draft)["session_therapist_id"], Json(user_id_));

  // The cloud: one session for this recording, and the upload store holds the very bytes.
  auto rows =
      cloud_get("/rest/v1/sessions?select=id,client_id,status,idempotency_key&id=eq." + session_id);
  ASSERT_TRUE(rows.ok()) << rows.code();
  auto list = Json::parse(rows->body, nullptr, false);
  ASSERT_TRUE(list.is_array() && list.size() == 1) << rows->body;
  EXPECT_EQ(list[0]["client_id"], Json("client-1"));
  EXPECT_EQ(list[0]["idempotency_key"], Json(family_of(recording)));
  EXPECT_EQ(list[0]["status"], Json("ready_for_transcription"));
  auto audio = cloud_get("/storage/v1/object/audio/" + user_id_ + "/" + session_id + "/audio");
  ASSERT_TRUE(audio.ok()) << audio.code();
  ASSERT_EQ(audio->status, 200) << audio->body;
  std::string flac = read_file(recording);
  ASSERT_GT(flac.size(), 4u);
  EXPECT_EQ(flac.substr(0, 4), "fLaC");
  EXPECT_TRUE(audio->body == flac)
      << "stored " << audio->body.size() << " bytes, the draft's file " << flac.size();
}

}  // namespace
}  // namespace vantor
