// What the program road tests share: the fake cloud this run started, the pages served for it, the
// program's folders, the drafts file and a way to run the whole program with a scenario beside it.
#pragma once

#include <gtest/gtest.h>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/paths.hpp"
#include "core/result.hpp"
#include "shell/app.hpp"
#include "tests/program_e2e/page_driver.hpp"
#include "tests/program_e2e/served_pages.hpp"

namespace vantor::testing {

std::string read_file(const std::filesystem::path& p);

struct HttpAnswer {
  long status = 0;
  std::string body;
};

Result<HttpAnswer> http_get(const std::string& url, const std::vector<std::string>& headers);
// A POST of `body`; without one, a GET.
Result<HttpAnswer> http_post(const std::string& url, const std::vector<std::string>& headers,
                             const std::optional<std::string>& body);

// The drafts file of the program's recordings folder; an empty list while it does not exist.
shell::Json read_drafts(const AppPaths& paths);
std::optional<shell::Json> draft_at(const AppPaths& paths, const std::string& path);

// The failures of a run, one a line.
std::string joined(const std::vector<std::string>& failures);

// The last match of a selector: the exported markup stays ahead of the live tree in the document.
std::string last(const std::string& test_id);

class RoadTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // The signed-in session where the pages keep it inside the program: the secure store.
  void seed_session(const std::string& service);

  Result<HttpAnswer> cloud_get(const std::string& path);

  // Builds the program on the served pages, signed in unless told otherwise, runs `scenario` on
  // a thread of its own while the program's loop runs, and ends the program after it. The
  // failures the scenario reported through `check` come back in order.
  using Check = std::function<bool(const Status&, const std::string&)>;
  std::vector<std::string> run_program(
      const std::function<void(shell::App&, PageDriver&, const Check&)>& scenario,
      bool signed_in = true);

  // Runs on the new app before its services are registered: a road replaces one of them here.
  virtual void configure(shell::App& /*app*/) {}

  // A probe for wait_until: the script's answer is true.
  static std::function<Result<bool>()> page_true(PageDriver& pages, const std::string& label,
                                                 const std::string& body);

  // The main window signed in and showing the workspace.
  static bool main_window_up(PageDriver& pages, const Check& check);

  // The main window holds the display's focus within `limit`.
  static bool main_window_focused(shell::App& app, PageDriver& pages, const Check& check,
                                  std::chrono::seconds limit);

  // A recording started the way a person starts one from the widget: the client chosen as the
  // main window sets it, then a widget before any recording, as the after-stop flow raises it,
  // and a click on its start control once it is enabled.
  static bool start_from_widget(shell::App& app, PageDriver& pages, const Check& check,
                                const shell::Json& client);

  // Reports the start of a page's text as a failure, to show where a step stopped.
  static void report_page(PageDriver& pages, const Check& check, const std::string& label,
                          const std::string& step);

  std::string cloud_url_;
  std::string site_url_;  // the loopback public site, when the road's services started one
  std::string anon_key_;
  shell::Json session_;
  std::string user_id_;
  std::filesystem::path scratch_;
  std::unique_ptr<ServedPages> pages_;
  AppPaths paths_ = AppPaths::at("/nonexistent");
};

}  // namespace vantor::testing
