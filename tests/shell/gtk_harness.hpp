// Runs the real GTK backend with the fixture pages: the pages report back through the "report"
// command, and the scenario decides on each report whether it is done.
#pragma once

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <filesystem>
#include <functional>
#include <mutex>
#include <vector>

#include "config/app_config.hpp"
#include "shell/embedded_assets.hpp"
#include "shell/gtk/gtk_app.hpp"

namespace vantor::shell::testing {

struct Report {
  std::string label;
  std::string origin;
  Json payload;
};

class GtkHarness {
 public:
  explicit GtkHarness(std::filesystem::path local_data,
                      std::vector<std::string> args = {"vantor"}) {
    app_ = std::make_unique<GtkApp>(std::move(args), AppPaths::at(local_data), real_clock(),
                                    real_clock()->now());
    Handlers h;
    h.invoke = [this](App& a, InvokeRequest r, Responder resp) { return on_invoke(a, r, resp); };
    h.window_event = [this](App&, WindowEvent& e) {
      if (on_window_event) on_window_event(e);
    };
    h.setup = [this](App& a) -> Status {
      if (start_) start_(a);
      return {};
    };
    app_->set_handlers(std::move(h));
    AppConfig c = config::generate_context(&program_assets());
    c.windows.clear();
    EXPECT_TRUE(app_->build(std::move(c)).ok());
  }

  GtkApp& app() { return *app_; }

  // Commands the pages call besides "report": name → answer.
  std::function<bool(App&, const InvokeRequest&, Responder&)> extra;
  std::function<void(WindowEvent&)> on_window_event;
  std::vector<std::string> invoked;  // every command the handler saw (main thread)

  // Runs the loop: `start` on the main thread once it runs, `on_report` for each report until
  // it answers true. False when the pages did not finish within the limit.
  bool run(std::function<void(App&)> start, std::function<bool(App&, const Report&)> on_report,
           int limit_seconds = 60) {
    start_ = std::move(start);
    on_report_ = std::move(on_report);
    bool timed_out = false;
    auto* ctx = new std::pair<GtkApp*, bool*>(app_.get(), &timed_out);
    guint timer = g_timeout_add_seconds(
        limit_seconds,
        [](gpointer p) -> gboolean {
          auto* c = static_cast<std::pair<GtkApp*, bool*>*>(p);
          *c->second = true;
          c->first->exit(2);
          return G_SOURCE_REMOVE;
        },
        ctx);
    int code = app_->run([](App&, RunEvent&) {});
    if (!timed_out) g_source_remove(timer);
    delete ctx;
    return !timed_out && code == 0;
  }

  std::vector<Report> reports() {
    std::lock_guard lock(mu_);
    return reports_;
  }

 private:
  bool on_invoke(App& a, const InvokeRequest& r, Responder& resp) {
    invoked.push_back(r.command);
    if (r.command == "report") {
      Report rep{r.window_label, r.origin, r.json() ? *r.json() : Json()};
      {
        std::lock_guard lock(mu_);
        reports_.push_back(rep);
      }
      resp.resolve(nullptr);
      if (on_report_ && on_report_(a, rep)) a.exit(0);
      return true;
    }
    if (extra) return extra(a, r, resp);
    return false;
  }

  std::unique_ptr<GtkApp> app_;
  std::function<void(App&)> start_;
  std::function<bool(App&, const Report&)> on_report_;
  std::mutex mu_;
  std::vector<Report> reports_;
};

inline WindowOptions page(const std::string& label, const std::string& url) {
  WindowOptions o = window_options(label);
  o.url = url;
  o.size = {400, 300};
  return o;
}

}  // namespace vantor::shell::testing
