// Drives the pages of a running GtkApp from a test thread: scripts run in a window's page as the
// body of an async function, and their value comes back as JSON.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "core/result.hpp"
#include "shell/gtk/gtk_app.hpp"

namespace vantor::testing {

// What the shell knows of a window's web view: the top frame's address and whether it is loading.
struct ViewState {
  std::string uri;
  bool loading = false;
};

class PageDriver {
 public:
  explicit PageDriver(shell::GtkApp& app) : app_(app) {}

  // Not from the main thread. The script's return value, JSON-encoded by the page; "no_window"
  // when the window is missing, "script_failed: <message>" when it threw or its page went away,
  // "script_timeout" when no answer came within `limit`.
  Result<shell::Json> eval(const std::string& label, const std::string& body,
                           std::chrono::milliseconds limit = std::chrono::seconds(20));

  // Runs `probe` every 200 ms until it answers true or `limit` has passed; the probe's last
  // failure text (or "timed out") when it never did.
  Status wait_until(const std::function<Result<bool>()>& probe, std::chrono::seconds limit);

  // Not from the main thread. "no_window" when the window is missing.
  Result<ViewState> view_state(const std::string& label);

  // Runs f on the main thread and waits for it.
  void on_main(const std::function<void()>& f);

  // Runs f on the main thread and gives its answer.
  bool answer_on_main(const std::function<bool()>& f);

  // wait_until for a condition read on the main thread.
  Status wait_on_main(const std::function<bool()>& f, std::chrono::seconds limit);

 private:
  shell::GtkApp& app_;
};

}  // namespace vantor::testing
