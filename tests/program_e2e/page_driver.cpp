/*
 * Runs scripts and callbacks against the program's windows from a test thread and hands the
 * results back to it. Web view work is posted to the main loop through the app, while the caller
 * blocks on a future until the answer arrives. Script answers travel as JSON text, and polling is
 * built on top by repeating a probe. Script calls must come from outside the main thread, because
 * their completion callback needs that loop to keep running.
 */
#include "tests/program_e2e/page_driver.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <future>
#include <memory>

#include "shell/gtk/gtk_window.hpp"

namespace vantor::testing {
namespace {

using Answer = std::promise<Result<std::string>>;

void finished(GObject* source, GAsyncResult* res, gpointer data) {
  // Takes over the heap-allocated shared pointer passed as user data, so it is freed on both the
  // failure and the success path.
  std::unique_ptr<std::shared_ptr<Answer>> answer(static_cast<std::shared_ptr<Answer>*>(data));
  GError* err = nullptr;
  JSCValue* value =
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), res, &err);
  if (!value) {
    std::string msg = err ? err->message : "unknown";
    if (err) g_error_free(err);
    (*answer)->set_value(error("script_failed: " + msg));
    return;
  }
  char* text = jsc_value_to_string(value);
  (*answer)->set_value(std::string(text ? text : "null"));
  g_free(text);
  g_object_unref(value);
}

}  // namespace

Result<shell::Json> PageDriver::eval(const std::string& label, const std::string& body,
                                     std::chrono::milliseconds limit) {
  auto answer = std::make_shared<Answer>();
  // The promise is shared with the callback, so an answer that arrives after the caller timed out
  // still has somewhere to go.
  auto future = answer->get_future();
  // The page sees the body inside an async function; its value is handed back as JSON text.
  std::string script = "return JSON.stringify(await (async () => {\n" + body + "\n})()) ?? 'null';";
  bool posted = app_.run_on_main([this, label, script, answer] {
    auto w = std::dynamic_pointer_cast<shell::GtkShellWindow>(app_.get_window(label));
    if (!w || !w->alive() || !w->view()) {
      answer->set_value(error("no_window"));
      return;
    }
    webkit_web_view_call_async_javascript_function(
        w->view(), script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr, nullptr,
        nullptr, finished, new std::shared_ptr<Answer>(answer));
  });
  if (!posted) return error("no_loop");
  if (future.wait_for(limit) != std::future_status::ready) return error("script_timeout");
  auto text = future.get();
  if (!text) return text.error();
  // Exceptions are off, so malformed text gives a discarded value rather than a throw.
  auto parsed = shell::Json::parse(*text, nullptr, false);
  if (parsed.is_discarded()) return error("script_answer_not_json: " + *text);
  return parsed;
}

// Tests the deadline only between probes, so a slow probe can overrun the limit and a zero limit
// runs none. A probe error does not stop the polling; the latest one replaces "timed out" as the
// final error, even if later probes merely returned false.
Status PageDriver::wait_until(const std::function<Result<bool>()>& probe,
                              std::chrono::seconds limit) {
  auto clock = app_.clock();
  auto until = clock->now() + limit;
  std::string last = "timed out";
  while (clock->now() < until) {
    auto r = probe();
    if (r && *r) return {};
    if (!r) last = r.code();
    clock->sleep_for(std::chrono::milliseconds(200));
  }
  return error(last);
}

Result<ViewState> PageDriver::view_state(const std::string& label) {
  // Stays "no_loop" if the callback could not be posted.
  Result<ViewState> out = error("no_loop");
  on_main([&] {
    auto w = std::dynamic_pointer_cast<shell::GtkShellWindow>(app_.get_window(label));
    if (!w || !w->alive() || !w->view()) {
      out = error("no_window");
      return;
    }
    const char* uri = webkit_web_view_get_uri(w->view());
    out = ViewState{uri ? uri : "", webkit_web_view_is_loading(w->view()) != FALSE};
  });
  return out;
}

void PageDriver::on_main(const std::function<void()>& f) {
  std::promise<void> done;
  auto future = done.get_future();
  if (!app_.run_on_main([&] {
        f();
        done.set_value();
      }))
    return;
  // The callback captures locals by reference, so this frame must outlive it; hence the wait has
  // no limit.
  future.wait();
}

bool PageDriver::answer_on_main(const std::function<bool()>& f) {
  // A callback that never ran also reads as false, so polling simply tries again.
  bool out = false;
  on_main([&] { out = f(); });
  return out;
}

Status PageDriver::wait_on_main(const std::function<bool()>& f, std::chrono::seconds limit) {
  return wait_until([&]() -> Result<bool> { return answer_on_main(f); }, limit);
}

}  // namespace vantor::testing
