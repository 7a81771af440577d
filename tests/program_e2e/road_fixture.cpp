/*
 * Runs the whole program inside the test process with a scenario beside it, and supplies the HTTP
 * calls, draft lookups and page steps that scenarios share. SetUp has to succeed first, since
 * run_program relies on the paths, session and packed pages it leaves in the fixture. The calling
 * thread then belongs to the program's loop, the scenario works on a second thread and reaches the
 * windows through PageDriver, and a third waits for the scenario and ends the loop. Failures are
 * gathered as text and handed back once all have finished.
 */
#include "tests/program_e2e/road_fixture.hpp"

#include <curl/curl.h>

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
#include "widget/widget_ops.hpp"

namespace vantor::testing {
namespace fs = std::filesystem;
using shell::Json;
using namespace std::chrono_literals;

// A file that is missing or cannot be opened reads as an empty string, so callers test for
// emptiness or let the JSON parse fail.
std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

namespace {
// libcurl may deliver one body in several pieces, so each is appended. Returning any other count
// than the one received would make it abort the transfer.
size_t collect(char* data, size_t size, size_t n, void* out) {
  static_cast<std::string*>(out)->append(data, size * n);
  return size * n;
}
}  // namespace

Result<HttpAnswer> http_get(const std::string& url, const std::vector<std::string>& headers) {
  return http_post(url, headers, std::nullopt);
}

// Only a transport failure is an error here. An answer such as 404 comes back as a success with
// that status, so callers check the status themselves.
Result<HttpAnswer> http_post(const std::string& url, const std::vector<std::string>& headers,
                             const std::optional<std::string>& body) {
  CURL* c = curl_easy_init();
  if (!c) return error("curl_init_failed");
  curl_slist* list = nullptr;
  for (const auto& h : headers) list = curl_slist_append(list, h.c_str());
  HttpAnswer a;
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, list);
  // Setting the post fields is what turns the request into a POST, so a present but empty body
  // still posts zero bytes. The explicit size keeps zero bytes inside a body, and libcurl does not
  // copy the fields, so the body has to outlive the perform call.
  if (body) {
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(body->size()));
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, body->c_str());
  }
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

// Parsing without exceptions turns a missing, empty or half-written file into a discarded value,
// which is no array. Polling probes therefore see an empty list and try again.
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

std::string joined(const std::vector<std::string>& failures) {
  std::string out;
  for (const auto& f : failures) out += f + "\n";
  return out;
}

// The result is a JavaScript expression, not a statement, so callers can append a property or a
// click. Without a match it yields undefined, hence the double negation in probes that must answer
// a boolean.
std::string last(const std::string& test_id) {
  return "[...document.querySelectorAll('[data-testid=\"" + test_id + "\"]')].at(-1)";
}

void RoadTest::SetUp() {
  const char* ready = std::getenv("VANTOR_E2E_CLOUD");
  ASSERT_NE(ready, nullptr) << "run through tests/program_e2e/with_road_services.sh";
  auto cloud = Json::parse(read_file(ready), nullptr, false);
  ASSERT_TRUE(cloud.is_object());
  cloud_url_ = cloud["url"].get<std::string>();
  anon_key_ = cloud["anonKey"].get<std::string>();
  session_ = cloud["session"];
  user_id_ = session_["user"]["id"].get<std::string>();
  if (cloud.contains("site") && cloud["site"].is_string())
    site_url_ = cloud["site"].get<std::string>();

  auto data_home = std::getenv("XDG_DATA_HOME");
  ASSERT_NE(data_home, nullptr);
  // The scratch folder is a sibling of the data home: /run/x/data gives /run/x/pages.
  scratch_ = fs::path(data_home).parent_path() / "pages";
  const fs::path web = fs::path(VANTOR_SOURCE_DIR) / "web";
  std::string built_for = read_file(web / ".stamps" / "e2e-build.url");
  ASSERT_FALSE(built_for.empty()) << "the fake-cloud pages are not built (scripts/build)";
  // The site's address joins the list only when a site was started, because serving fails for an
  // address that the pages do not contain.
  std::vector<AddressRewrite> rewrites{{built_for, cloud_url_}};
  if (!site_url_.empty())
    rewrites.push_back({"https://" + config::build_settings().web_host, site_url_});
  auto pages = serve_pages_at(web / ".e2e-out", rewrites, scratch_);
  ASSERT_TRUE(pages.ok()) << pages.code();
  pages_ = std::move(pages).value();

  auto paths = AppPaths::from_environment();
  ASSERT_TRUE(paths.ok()) << paths.code();
  paths_ = *paths;
}

void RoadTest::seed_session(const std::string& service) {
  secure_store::SecureStore store(std::make_shared<secure_store::SecretServiceCredentials>());
  ASSERT_TRUE(store.store(service, "sb-127-auth-token", session_.dump()).ok());
}

Result<HttpAnswer> RoadTest::cloud_get(const std::string& path) {
  return http_get(cloud_url_ + path,
                  {"apikey: " + anon_key_,
                   "Authorization: Bearer " + session_["access_token"].get<std::string>()});
}

// The probe copies the label and script but refers to the driver, which must outlive it. An answer
// that is not a boolean, such as null or 1, counts as not yet true, while a script error is passed
// on as the probe's failure.
std::function<Result<bool>()> RoadTest::page_true(PageDriver& pages, const std::string& label,
                                                  const std::string& body) {
  return [&pages, label, body]() -> Result<bool> {
    auto v = pages.eval(label, body);
    if (!v) return v.error();
    return v->is_boolean() && v->get<bool>();
  };
}

bool RoadTest::main_window_up(PageDriver& pages, const Check& check) {
  return check(
      pages.wait_until(page_true(pages, "main", "return !!" + last("workspace") + ";"), 120s),
      "main window signed in");
}

bool RoadTest::main_window_focused(shell::App& app, PageDriver& pages, const Check& check,
                                   std::chrono::seconds limit) {
  // Window state is read on the main thread, and a missing window simply counts as unfocused until
  // the limit.
  return check(pages.wait_on_main(
                   [&] {
                     auto main = app.get_window("main");
                     auto state = main ? main->state() : Result<shell::WindowState>(error("none"));
                     return state.ok() && state->focused;
                   },
                   limit),
               "main window focused");
}

bool RoadTest::start_from_widget(shell::App& app, PageDriver& pages, const Check& check,
                                 const Json& client) {
  // The script returns without awaiting the command, and the flag it sets on completion is polled
  // next. A rejected command never sets the flag, so it shows up as a timeout of that second step.
  auto chosen = pages.eval("main",
                           "window.__VANTOR_IPC__.invoke('set_recording_client', "
                           "{ client: " +
                               client.dump() +
                               " }).then(() => { window.__clientChosen = true; });"
                               "return true;");
  if (!check(chosen.ok() ? Status{} : Status(chosen.error()), "choose the client")) return false;
  if (!check(
          pages.wait_until(page_true(pages, "main", "return window.__clientChosen === true;"), 30s),
          "client chosen"))
    return false;
  pages.on_main([&] { widget::show_or_build_widget(app); });
  // Check and click share one script, so the button cannot change between them. The probe answers
  // true right after clicking, which ends the polling and keeps it to a single click.
  return check(pages.wait_until(page_true(pages, "widget",
                                          "const b = " + last("widget-start-recording") +
                                              "; if (!b || b.disabled) return false; b.click(); "
                                              "return true;"),
                                60s),
               "start from the widget");
}

void RoadTest::report_page(PageDriver& pages, const Check& check, const std::string& label,
                           const std::string& step) {
  auto text = pages.eval(label, "return document.body.innerText.slice(0, 600);");
  // Passing an error makes the check fail on purpose, which puts the page's text in the failure
  // list.
  check(error(text.ok() ? text->dump() : text.code()), "the " + label + " page after " + step);
}

std::vector<std::string> RoadTest::run_program(
    const std::function<void(shell::App&, PageDriver&, const Check&)>& scenario, bool signed_in) {
  std::vector<std::string> failures;
  // Like the program, the test never tears the app down: its threads (capture listener, pool,
  // hover loop) may still be winding up when the loop ends, and the process ends soon after.
  shell::App* app =
      desktop::make_program_app({"vantor"}, paths_, real_clock(), real_clock()->now()).release();
  auto& gtk = dynamic_cast<shell::GtkApp&>(*app);
  configure(*app);
  auto* dispatcher = new desktop::Dispatcher;
  desktop::bind_all_commands(*dispatcher);
  desktop::assemble(*app, *dispatcher);
  // The context is given a pointer to the table held by the fixture, so the served pages must stay
  // alive while the program runs.
  auto context = desktop::build_context_on_big_stack(
      [this] { return config::generate_context(&pages_->table); });
  if (!context.ok()) return {"context: " + context.code()};
  context->sidecar = VANTOR_CAPTURE_BIN;
  // The loopback site stands for the product's web host: its pages may show in a frame.
  if (!site_url_.empty()) context->frame_origins = {site_url_};
  // The session is stored under the context's own identifier, which has to be read before the
  // context is moved into build.
  if (signed_in) seed_session(context->identifier);
  if (auto built = app->build(std::move(context).value()); !built.ok())
    return {"build: " + built.code()};

  PageDriver pages(gtk);
  // The list has no lock: only the scenario's thread may call this while the loop runs, and the
  // calling thread touches the list again after the joins.
  Check check = [&failures](const Status& s, const std::string& step) {
    if (!s) failures.push_back(step + ": " + s.code());
    return s.ok();
  };
  std::thread run_scenario([&] { scenario(*app, pages, check); });
  // Joining first means that a scenario which returns early still ends the program. The exit is
  // posted to the main thread, where the loop runs.
  std::thread ender([&] {
    run_scenario.join();
    pages.on_main([&] {
      if (auto w = app->get_window("widget")) (void)w->destroy();
      app->exit(0);
    });
  });
  int code = app->run(recording::on_run_event);
  ender.join();
  if (code != 0) failures.push_back("the program ended with " + std::to_string(code));
  return failures;
}

}  // namespace vantor::testing
