/*
 * Runs the shell on GTK and WebKitGTK: the main loop, windows, page and IPC requests, menus, tray
 * icons and desktop dialogs. GTK objects belong to the main thread, so work from other threads is
 * queued by do_post and run by drain, and on_main_wait adds waiting for a result. Page requests
 * are answered from the embedded assets; IPC requests become an InvokeRequest for dispatch_invoke,
 * whose answer returns through the main thread. When the loop ends, views are torn down before the
 * process exits or restarts itself.
 */
#include "shell/gtk/gtk_app.hpp"

#include "shell/gtk/desktop_notifications.hpp"

#include <gtk/gtk.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <future>

#include "shell/gtk/gtk_window.hpp"
#include "shell/invoke_body.hpp"

namespace vantor::shell {
namespace {

// Entries bigger than this are decompressed on the pool, not on the main thread.
constexpr size_t kInlineDecompressLimit = 256 * 1024;
constexpr const char* kSchemeError = "vantor-scheme";

// Keeps a scheme request alive after its callback has returned, so it can be answered later. It is
// shared through a shared_ptr, which gives one reference to drop however many steps hold it.
struct RequestRef {
  WebKitURISchemeRequest* req;
  explicit RequestRef(WebKitURISchemeRequest* r)
      : req(WEBKIT_URI_SCHEME_REQUEST(g_object_ref(r))) {}
  ~RequestRef() { g_object_unref(req); }
  RequestRef(const RequestRef&) = delete;
  RequestRef& operator=(const RequestRef&) = delete;
};

// Takes the data over and answers the request with it. cors is set for IPC answers, which the page
// fetches from another origin than its own.
void finish_bytes(WebKitURISchemeRequest* req, int status, const std::string& content_type,
                  Bytes data, bool cors) {
  // GBytes uses the vector's memory without copying, so the vector lives on the heap until the
  // last reference to the bytes goes and the callback deletes it.
  auto* heap = new Bytes(std::move(data));
  GBytes* bytes = g_bytes_new_with_free_func(
      heap->data(), heap->size(), [](gpointer p) { delete static_cast<Bytes*>(p); }, heap);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* resp =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  webkit_uri_scheme_response_set_status(resp, status, nullptr);
  webkit_uri_scheme_response_set_content_type(resp, content_type.c_str());
  SoupMessageHeaders* h = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(h, "Content-Type", content_type.c_str());
  // Without these headers the engine would keep the answer from the page's script.
  if (cors) {
    soup_message_headers_append(h, "Access-Control-Allow-Origin", kPageOrigin);
    soup_message_headers_append(h, "Access-Control-Allow-Headers", "*");
    soup_message_headers_append(h, "Access-Control-Allow-Methods", "POST, OPTIONS");
    soup_message_headers_append(h, "Cache-Control", "no-store");
  }
  webkit_uri_scheme_response_set_http_headers(resp, h);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(req, resp);
  // These drop the local references; the response and the request hold their own for as long as
  // they read.
  g_object_unref(resp);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

// Fails the load itself, so the page sees a network error and not a response with a status.
void finish_error(WebKitURISchemeRequest* req, const std::string& text) {
  GError* err = g_error_new_literal(g_quark_from_static_string(kSchemeError), 404, text.c_str());
  webkit_uri_scheme_request_finish_error(req, err);
  g_error_free(err);
}

// The status tells the page how to settle the call: 200 resolves it, while 400 makes the bridge
// reject with the plain text.
void finish_answer(WebKitURISchemeRequest* req, const InvokeAnswer& a) {
  switch (a.kind) {
    case InvokeAnswer::Kind::Json: {
      // The replace handler swaps invalid UTF-8 for a replacement character; the default handler
      // would throw here.
      std::string text = a.json.dump(-1, ' ', false, Json::error_handler_t::replace);
      finish_bytes(req, 200, "application/json", Bytes(text.begin(), text.end()), true);
      break;
    }
    case InvokeAnswer::Kind::Raw:
      finish_bytes(req, 200, "application/octet-stream", a.raw, true);
      break;
    case InvokeAnswer::Kind::Error:
      finish_bytes(req, 400, "text/plain; charset=utf-8", Bytes(a.error.begin(), a.error.end()),
                   true);
      break;
  }
}

void page_scheme_cb(WebKitURISchemeRequest* req, gpointer data) {
  static_cast<GtkApp*>(data)->serve_page(req);
}

void ipc_scheme_cb(WebKitURISchemeRequest* req, gpointer data) {
  static_cast<GtkApp*>(data)->serve_ipc(req);
}

// The origin must end the URI or be followed by "/". A bare prefix test would also accept a longer
// host name that starts with ours.
bool origin_is_ours(const char* uri) {
  if (!uri) return false;
  std::string u(uri), o(kPageOrigin);
  return u.compare(0, o.size(), o) == 0 && (u.size() == o.size() || u[o.size()] == '/');
}

// Reads to the end in blocks of 64 KiB. A null stream, as for a request without a body, gives
// empty bytes and not an error. The stream stays the caller's to release.
Result<Bytes> read_all(GInputStream* in) {
  Bytes out;
  if (!in) return out;
  uint8_t buf[64 * 1024];
  for (;;) {
    GError* err = nullptr;
    gssize n = g_input_stream_read(in, buf, sizeof buf, nullptr, &err);
    if (n < 0) {
      std::string msg = err ? err->message : "read failed";
      if (err) g_error_free(err);
      return error("ipc_body_unreadable: " + msg);
    }
    if (n == 0) break;
    out.insert(out.end(), buf, buf + n);
  }
  return out;
}

// Declared early because do_create_window needs it; the definition stands with the tray code.
GdkPixbuf* pixbuf_of(const Rgba& image);

// Rewrites a "+"-separated shortcut in GTK's form: "Ctrl+Shift+S" yields "<Control>", then
// "<Shift>", and the last part becomes the key, giving "<Control><Shift>s". A modifier not listed
// here is dropped without an error.
std::string gtk_accelerator(const std::string& acc) {
  std::string out, key;
  size_t start = 0;
  while (start <= acc.size()) {
    auto plus = acc.find('+', start);
    std::string part =
        acc.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
    if (plus == std::string::npos) {
      key = part;
      break;
    }
    if (part == "Ctrl" || part == "Control" || part == "CmdOrCtrl" || part == "CommandOrControl")
      out += "<Control>";
    else if (part == "Shift")
      out += "<Shift>";
    else if (part == "Alt" || part == "Option")
      out += "<Alt>";
    else if (part == "Super" || part == "Cmd" || part == "Command")
      out += "<Super>";
    start = plus + 1;
  }
  // A one-letter key is lowered, since Shift is named by its own modifier; longer names such as
  // "Delete" keep their case.
  if (key.size() == 1) key[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(key[0])));
  return out + key;
}

}  // namespace

GtkApp::GtkApp(std::vector<std::string> args, AppPaths paths, std::shared_ptr<const Clock> clock,
               Clock::Steady launch_instant)
    : App(std::move(args), std::move(paths), std::move(clock), launch_instant),
      main_id_(std::this_thread::get_id()) {
  // The window rules (positions, always on top, dragging) are X11's.
  setenv("GDK_BACKEND", "x11", 1);
  // Unlike gtk_init, this form returns on failure, so the program can print its own message. _Exit
  // runs no destructors and flushes no streams, hence the explicit flush.
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fprintf(stderr, "failed to open the X11 display\n");
    std::fflush(stderr);
    std::_Exit(1);
  }
}

// After a normal run the views are already gone and this second call finds nothing to release. It
// matters when the loop was never run.
GtkApp::~GtkApp() {
  shut_down_views();
}

// Built on first use and then shared, so the schemes are registered once. The callbacks get this
// as a raw pointer, so the app must outlive the context.
WebKitWebContext* GtkApp::web_context() {
  if (context_) return context_;
  // One persistent store under the app's folder: every window shares its local storage.
  auto base = paths().local_data() / "webview";
  (void)AppPaths::create_private_dirs(base / "data");
  (void)AppPaths::create_private_dirs(base / "cache");
  WebKitWebsiteDataManager* data =
      webkit_website_data_manager_new("base-data-directory", (base / "data").c_str(),
                                      "base-cache-directory", (base / "cache").c_str(), nullptr);
  context_ = webkit_web_context_new_with_website_data_manager(data);
  // The context holds its own reference to the data manager.
  g_object_unref(data);
  webkit_web_context_set_cache_model(context_, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  webkit_web_context_register_uri_scheme(context_, kPageScheme, page_scheme_cb, this, nullptr);
  webkit_web_context_register_uri_scheme(context_, kIpcScheme, ipc_scheme_cb, this, nullptr);
  WebKitSecurityManager* sm = webkit_web_context_get_security_manager(context_);
  // Secure lets the page count as a secure context; CORS-enabled lets it fetch from the IPC
  // scheme, which is a different origin.
  for (const char* scheme : {kPageScheme, kIpcScheme}) {
    webkit_security_manager_register_uri_scheme_as_secure(sm, scheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(sm, scheme);
  }
  return context_;
}

// Order matters: windows go first, then tray icons, then the events this caused are worked off,
// and the web context is released last. A second call is harmless, since the maps are empty and
// context_ is null.
void GtkApp::shut_down_views() {
  // Walks a copy, because destroying a widget may lead to changes in windows_. The copied shared
  // pointers also keep each window object alive through its own destruction.
  for (auto& [label, w] : std::map(windows_))
    if (w->alive()) gtk_widget_destroy(w->widget());
  windows_.clear();
  // trays_ holds the reference from creation; releasing it also frees the signal data attached to
  // the icon.
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  for (auto& [id, icon] : trays_) g_object_unref(icon);
  G_GNUC_END_IGNORE_DEPRECATIONS
  trays_.clear();
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
  if (context_) {
    // Dropping the context lets the network process write local storage out.
    g_object_unref(context_);
    context_ = nullptr;
  }
}

// ---------------- loop ----------------

int GtkApp::do_run_loop() {
  // The thread that runs the loop counts as the main one, even if another thread constructed the
  // app.
  main_id_ = std::this_thread::get_id();
  looping_ = true;
  gtk_main();
  looping_ = false;
  // Must come before the exec below, which runs no destructors.
  shut_down_views();
  if (restart_) {
    // execv wants an array that ends in a null pointer. The pointers refer to the strings in
    // args(), which execv does not change.
    std::vector<char*> argv;
    for (const auto& a : args()) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // Text still in the stdio buffers would be lost when exec replaces the process image.
    std::fflush(stdout);
    std::fflush(stderr);
    ::execv("/proc/self/exe", argv.data());
    // Reached only when execv failed, as it does not return on success.
    std::fprintf(stderr, "restart failed\n");
    return 1;
  }
  return quit_code_;
}

// Queues a step for the main thread; callable from any thread. Steps run in the order they were
// posted, and one idle source serves a whole batch: three posts before the loop gets round to it
// make one drain of three steps.
bool GtkApp::do_post(std::function<void()> step) {
  std::lock_guard lock(post_mu_);
  queue_.push_back(std::move(step));
  if (!drain_scheduled_) {
    drain_scheduled_ = true;
    // The default priority ranks above GTK's redraws and ordinary idle work, so a busy interface
    // does not hold the steps back.
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer self) -> gboolean {
          static_cast<GtkApp*>(self)->drain();
          return G_SOURCE_REMOVE;
        },
        this, nullptr);
  }
  return true;
}

// Swaps the queue out under the lock and runs the steps without it, so a step may post again
// without deadlock. Such a new step lands in the emptied queue and, with the flag cleared, gets a
// fresh idle source.
void GtkApp::drain() {
  std::deque<std::function<void()>> steps;
  {
    std::lock_guard lock(post_mu_);
    steps.swap(queue_);
    drain_scheduled_ = false;
  }
  for (auto& s : steps) {
    // One failing step must not stop the rest of the batch, and an exception must not travel
    // through GLib's C frames.
    try {
      s();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "main-thread step failed: %s\n", e.what());
    }
  }
}

bool GtkApp::do_is_main_thread() const {
  return std::this_thread::get_id() == main_id_;
}

// From another thread the call repeats itself on the main thread, so quit_code_ is written there
// alone.
void GtkApp::do_quit_loop(int code) {
  if (!do_is_main_thread()) {
    do_post([this, code] { do_quit_loop(code); });
    return;
  }
  quit_code_ = code;
  // gtk_main_quit is valid only while a gtk_main is running.
  if (gtk_main_level() > 0) gtk_main_quit();
}

// Posted even from the main thread, so the step in progress ends first. The flag is set before the
// loop quits, because do_run_loop reads it right after.
void GtkApp::do_restart() {
  do_post([this] {
    restart_ = true;
    do_quit_loop(0);
  });
}

// Runs f on the main thread and returns its result. On the main thread it calls f directly,
// because waiting there for its own queue would block forever. The fallback is returned when the
// step is not accepted. Do not call it while holding a lock that a main-thread step may need.
template <class T>
T GtkApp::on_main_wait(std::function<T()> f, T fallback) {
  if (do_is_main_thread()) return f();
  // std::function needs a copyable callable and a promise can only be moved, hence the shared
  // pointer.
  auto promise = std::make_shared<std::promise<T>>();
  auto future = promise->get_future();
  if (!run_on_main([promise, f] { promise->set_value(f()); })) return fallback;
  return future.get();
}

// ---------------- windows ----------------

Result<std::shared_ptr<Window>> GtkApp::do_create_window(const WindowOptions& options) {
  // Refused off the main thread, not forwarded as do_get_window does.
  if (!do_is_main_thread()) return error("window work runs on the main thread");
  // A label is taken only while its window is alive; a dead entry is replaced below.
  auto it = windows_.find(options.label);
  if (it != windows_.end() && it->second->alive())
    return error("a window with the label `" + options.label + "` already exists");
  // Set once, before the first window is built. The flag is raised even when the icon data is
  // unusable, so the attempt is not repeated.
  if (!default_icon_set_) {
    default_icon_set_ = true;
    if (GdkPixbuf* icon = pixbuf_of(config().default_icon)) {
      gtk_window_set_default_icon(icon);
      g_object_unref(icon);
    }
  }
  auto w = std::make_shared<GtkShellWindow>(*this, options);
  // Entered before build runs, so the label already has its entry meanwhile; a failed build takes
  // it out again.
  windows_[options.label] = w;
  if (auto st = w->build(); !st) {
    windows_.erase(options.label);
    return st.error();
  }
  return std::shared_ptr<Window>(w);
}

// Off the main thread this blocks until the main loop has made the lookup, because windows_ has no
// lock and belongs to that thread.
std::shared_ptr<Window> GtkApp::do_get_window(const std::string& label) {
  if (!do_is_main_thread()) {
    return on_main_wait<std::shared_ptr<Window>>([this, label] { return do_get_window(label); },
                                                 nullptr);
  }
  auto it = windows_.find(label);
  if (it == windows_.end() || !it->second->alive()) return nullptr;
  return it->second;
}

std::vector<std::string> GtkApp::do_window_labels() const {
  // on_main_wait is not const, though the lookup itself changes nothing.
  auto* self = const_cast<GtkApp*>(this);
  if (!do_is_main_thread())
    return self->on_main_wait<std::vector<std::string>>([self] { return self->do_window_labels(); },
                                                        {});
  std::vector<std::string> out;
  for (const auto& [label, w] : windows_)
    if (w->alive()) out.push_back(label);
  return out;
}

void GtkApp::window_gone(const std::string& label) {
  auto it = windows_.find(label);
  // The alive check keeps a newer window that has taken over the label.
  if (it != windows_.end() && !it->second->alive()) windows_.erase(it);
}

// Reads the label attached to the view object. A null view or one without a label gives an empty
// string.
std::string GtkApp::label_of(WebKitWebView* view) const {
  if (!view) return {};
  const char* label = static_cast<const char*>(g_object_get_data(G_OBJECT(view), "vantor-label"));
  return label ? label : "";
}

// ---------------- events ----------------

void GtkApp::do_deliver_event(const std::optional<std::string>& label, const std::string& event,
                              const Json& payload) {
  do_deliver_page_event(label, event, payload, "");
}

// Delivers an event to one window, or to every live one when label is empty. The script is built
// on the calling thread; windows_ is touched only in the posted step.
void GtkApp::do_deliver_page_event(const std::optional<std::string>& label,
                                   const std::string& event, const Json& payload,
                                   const std::string& source) {
  // The test in front makes the script do nothing in a page without the bridge. Arguments are
  // written as JSON literals, so event "tick" with payload 5 and no source ends in
  // __dispatch("tick",5,"").
  std::string script = "window.__VANTOR_IPC__&&window.__VANTOR_IPC__.__dispatch(" +
                       Json(event).dump() + "," +
                       payload.dump(-1, ' ', false, Json::error_handler_t::replace) + "," +
                       Json(source).dump(-1, ' ', false, Json::error_handler_t::replace) + ")";
  do_post([this, label, script = std::move(script)] {
    for (auto& [l, w] : windows_) {
      if (!w->alive() || (label && *label != l)) continue;
      webkit_web_view_evaluate_javascript(w->view(), script.c_str(),
                                          static_cast<gssize>(script.size()), nullptr, nullptr,
                                          nullptr, nullptr, nullptr);
    }
  });
}

// ---------------- schemes ----------------

void GtkApp::serve_page(WebKitURISchemeRequest* req) {
  // Resolves the path to an asset and answers with its contents. Small entries are unpacked right
  // here; larger ones go to the pool and come back to the main thread for the answer.
  const char* uri = webkit_uri_scheme_request_get_uri(req);
  if (!origin_is_ours(uri)) return finish_error(req, "unknown host");
  const EmbeddedAssetTable* table = config().assets;
  const char* path = webkit_uri_scheme_request_get_path(req);
  std::string p = path && *path ? path : "/";
  if (!table) return finish_error(req, "asset not found: " + p);
  auto key = resolve_asset_key(*table, p);
  if (!key) return finish_error(req, key.code());
  const AssetEntry* entry = table->find(*key);
  // Shared by the direct and the pooled way. The first 64 bytes, or fewer for a short asset, go
  // along to help settle the content type.
  auto finish = [](WebKitURISchemeRequest* r, const std::string& k, Result<Bytes> data) {
    if (!data) return finish_error(r, data.code());
    Bytes head(data->begin(), data->begin() + std::min<size_t>(data->size(), 64));
    finish_bytes(r, 200, content_type_for(k, head), std::move(data).value(), false);
  };
  if (entry->raw_size <= kInlineDecompressLimit) return finish(req, *key, decompress_asset(*entry));
  // The callback returns before the pool is done, so the request needs a reference of its own.
  auto ref = std::make_shared<RequestRef>(req);
  // The pool thread only unpacks. entry is a plain pointer into the asset table, which must stay
  // in place until the step is over.
  bool spawned = pool().spawn([this, ref, entry, k = *key, finish] {
    auto data = std::make_shared<Result<Bytes>>(decompress_asset(*entry));
    run_on_main([ref, k, data, finish] { finish(ref->req, k, std::move(*data)); });
  });
  // When the pool takes no more work, the asset is unpacked here after all, so the request still
  // gets its answer.
  if (!spawned) finish(req, *key, decompress_asset(*entry));
}

// Turns an IPC request into an InvokeRequest: headers first, then the command from the path, the
// caller's identity and the body. Each way out answers the request, since the page's promise would
// otherwise stay open.
void GtkApp::serve_ipc(WebKitURISchemeRequest* req) {
  WebKitWebView* view = webkit_uri_scheme_request_get_web_view(req);
  const char* method = webkit_uri_scheme_request_get_http_method(req);
  std::string m = method ? method : "GET";
  // The engine sends this preflight before a cross-origin POST with such headers. It is answered
  // with the CORS headers and runs no command.
  if (m == "OPTIONS") return finish_bytes(req, 204, "text/plain", {}, true);

  InvokeRequest call;
  if (SoupMessageHeaders* h = webkit_uri_scheme_request_get_http_headers(req)) {
    SoupMessageHeadersIter it;
    const char* name;
    const char* value;
    soup_message_headers_iter_init(&it, h);
    while (soup_message_headers_iter_next(&it, &name, &value)) {
      std::string n(name);
      // Header names are case-insensitive, and the lookups below use lower case. When a name
      // repeats, the last value stays.
      for (auto& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      call.headers[n] = value;
    }
  }
  const char* path = webkit_uri_scheme_request_get_path(req);
  std::string cmd = path ? path : "";
  // Drops the leading slash and undoes the page's encodeURIComponent: "/plugin%3Aevent%7Cemit"
  // becomes "plugin:event|emit".
  if (!cmd.empty() && cmd.front() == '/') cmd.erase(0, 1);
  call.command = percent_decode(cmd);
  // Who is calling is the shell's knowledge: the web view's label, the origin the engine put on
  // the request and the document its top frame shows. The page's own words count for nothing.
  call.window_label = label_of(view);
  call.origin = call.header("origin").value_or("");
  // Without a view this is false, and the short circuit keeps the null view from being asked for
  // its URI.
  call.top_frame = view && origin_is_ours(webkit_web_view_get_uri(view));

  GInputStream* body = webkit_uri_scheme_request_get_http_body(req);
  auto bytes = read_all(body);
  // The getter hands over a reference, so it is released here, before the result is looked at, on
  // success and failure alike.
  if (body) g_object_unref(body);
  if (!bytes) return finish_answer(req, InvokeAnswer::fail(bytes.code()));
  if (auto st = decode_invoke_body(*bytes, call.header("content-type").value_or(""), call); !st)
    return finish_answer(req, InvokeAnswer::fail(st.code()));

  auto ref = std::make_shared<RequestRef>(req);
  // The command may answer later and from another thread. The responder therefore holds the
  // request and sends the answer through the main thread, where WebKit objects must be used.
  Responder responder([this, ref](InvokeAnswer a) {
    auto answer = std::make_shared<InvokeAnswer>(std::move(a));
    run_on_main([ref, answer] { finish_answer(ref->req, *answer); });
  });
  dispatch_invoke(std::move(call), responder);
}

// ---------------- desktop services ----------------

Result<bool> GtkApp::do_system_prefers_dark() const {
  // on_main_wait is not const; the settings are only read.
  auto* self = const_cast<GtkApp*>(this);
  return self->on_main_wait<Result<bool>>(
      []() -> Result<bool> {
        GtkSettings* s = gtk_settings_get_default();
        if (!s) return error("no settings");
        gboolean prefer = FALSE;
        gchar* theme = nullptr;
        g_object_get(s, "gtk-application-prefer-dark-theme", &prefer, "gtk-theme-name", &theme,
                     nullptr);
        std::string name = theme ? theme : "";
        g_free(theme);
        for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Either sign is enough: the preference flag, or a theme name containing "dark" in any
        // case, such as "Adwaita-dark".
        return prefer || name.find("dark") != std::string::npos;
      },
      error("loop_ended"));
}

namespace {

// What a menu item's handler needs. The signal connection owns it, and free_menu_target deletes it
// when that connection goes, normally with the item.
struct MenuTarget {
  GtkApp* app;
  std::string id;
};

void on_menu_activate(GtkMenuItem*, gpointer data) {
  auto* t = static_cast<MenuTarget*>(data);
  t->app->handle_menu(t->id);
}

void free_menu_target(gpointer data, GClosure*) {
  delete static_cast<MenuTarget*>(data);
}

}  // namespace

// Builds the whole menu bar anew and hands it to the window. It uses windows_ and widgets
// directly, so it has to run on the main thread.
Status GtkApp::do_set_window_menu(const std::string& label, const std::vector<MenuItem>& menu) {
  auto it = windows_.find(label);
  if (it == windows_.end() || !it->second->alive()) return error("window not found");
  GtkAccelGroup* accel = gtk_accel_group_new();
  gtk_window_add_accel_group(GTK_WINDOW(it->second->widget()), accel);
  // A std::function rather than a plain lambda, because it calls itself for submenus. The
  // reference captures are fine, as it is used only within this call.
  std::function<GtkWidget*(const MenuItem&)> build_item = [&](const MenuItem& item) -> GtkWidget* {
    // An item with neither id nor children stands for a separator; its text is not looked at.
    if (item.id.empty() && item.children.empty()) return gtk_separator_menu_item_new();
    GtkWidget* w = gtk_menu_item_new_with_mnemonic(item.text.c_str());
    gtk_widget_set_sensitive(w, item.enabled);
    // An item with children just opens its submenu: it gets no handler, and its accelerator is
    // ignored.
    if (!item.children.empty()) {
      GtkWidget* sub = gtk_menu_new();
      for (const auto& c : item.children) gtk_menu_shell_append(GTK_MENU_SHELL(sub), build_item(c));
      gtk_menu_item_set_submenu(GTK_MENU_ITEM(w), sub);
      return w;
    }
    if (!item.accelerator.empty()) {
      guint key = 0;
      GdkModifierType mods{};
      gtk_accelerator_parse(gtk_accelerator(item.accelerator).c_str(), &key, &mods);
      // Text GTK cannot parse leaves key at 0; the item then works without a shortcut.
      if (key) gtk_widget_add_accelerator(w, "activate", accel, key, mods, GTK_ACCEL_VISIBLE);
    }
    g_signal_connect_data(w, "activate", G_CALLBACK(on_menu_activate),
                          new MenuTarget{this, item.id}, free_menu_target, GConnectFlags(0));
    return w;
  };
  GtkWidget* bar = gtk_menu_bar_new();
  for (const auto& top : menu) gtk_menu_shell_append(GTK_MENU_SHELL(bar), build_item(top));
  // The window and the accelerators keep their own references to the group.
  g_object_unref(accel);
  it->second->set_menu(bar);
  return {};
}

namespace {

// Makes a pixbuf from RGBA pixels, four bytes each: a 16 by 16 image needs exactly 1024 bytes,
// with rows of 64. An empty image or a wrong size gives null. The caller owns the returned
// reference.
GdkPixbuf* pixbuf_of(const Rgba& image) {
  if (image.width == 0 || image.height == 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4)
    return nullptr;
  // g_bytes_new copies the pixels, so the pixbuf does not depend on the image's lifetime.
  GBytes* bytes = g_bytes_new(image.pixels.data(), image.pixels.size());
  GdkPixbuf* pb =
      gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(image.width),
                                static_cast<int>(image.height), static_cast<int>(image.width * 4));
  g_bytes_unref(bytes);
  return pb;
}

struct TrayTarget {
  GtkApp* app;
  std::string id;
};

// Describes a click by the icon's place and the pointer's position, both read at the time of the
// call. If the tray reports no geometry, rect keeps its default; without a pointer device the
// position is 0, 0.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS
TrayEvent tray_event(GtkStatusIcon* icon, TrayEvent::Button button) {
  TrayEvent ev;
  ev.kind = TrayEvent::Kind::Click;
  ev.button = button;
  GdkRectangle area{};
  GdkScreen* screen = nullptr;
  if (gtk_status_icon_get_geometry(icon, &screen, &area, nullptr))
    ev.rect = {double(area.x), double(area.y), double(area.width), double(area.height)};
  if (GdkDisplay* d = gdk_display_get_default()) {
    int x = 0, y = 0;
    if (GdkDevice* p = gdk_seat_get_pointer(gdk_display_get_default_seat(d)))
      gdk_device_get_position(p, nullptr, &x, &y);
    ev.position = {double(x), double(y)};
  }
  return ev;
}

// GTK's popup-menu signal stands for the secondary click, so it is reported as the right button.
void on_tray_popup(GtkStatusIcon* icon, guint, guint, gpointer data) {
  auto* t = static_cast<TrayTarget*>(data);
  t->app->handle_tray(t->id, tray_event(icon, TrayEvent::Button::Right));
}
G_GNUC_END_IGNORE_DEPRECATIONS

}  // namespace

Status GtkApp::do_create_tray(const std::string& id, const Rgba& image,
                              const std::string& tooltip) {
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  if (trays_.count(id)) return error("tray icon exists");
  // Creation goes on with an empty icon when the image is unusable, whereas do_set_tray_image
  // refuses such an image and keeps the old one.
  GdkPixbuf* pb = pixbuf_of(image);
  GtkStatusIcon* icon = pb ? gtk_status_icon_new_from_pixbuf(pb) : gtk_status_icon_new();
  if (pb) g_object_unref(pb);
  gtk_status_icon_set_tooltip_text(icon, tooltip.c_str());
  // Both handlers below share this target, but only the "activate" connection deletes it. The two
  // must therefore go together, as they do when the icon is destroyed.
  auto* target = new TrayTarget{this, id};
  g_signal_connect_data(
      icon, "activate", G_CALLBACK(+[](GtkStatusIcon* i, gpointer data) {
        auto* t = static_cast<TrayTarget*>(data);
        t->app->handle_tray(t->id, tray_event(i, TrayEvent::Button::Left));
      }),
      target, [](gpointer d, GClosure*) { delete static_cast<TrayTarget*>(d); }, GConnectFlags(0));
  g_signal_connect(icon, "popup-menu", G_CALLBACK(on_tray_popup), target);
  gtk_status_icon_set_visible(icon, TRUE);
  // The map keeps the reference from creation until shut_down_views.
  trays_[id] = icon;
  G_GNUC_END_IGNORE_DEPRECATIONS
  return {};
}

// The pointer is borrowed from trays_; take a reference to keep it longer. Null when the id is
// unknown.
GtkStatusIcon* GtkApp::status_icon(const std::string& id) const {
  auto it = trays_.find(id);
  return it == trays_.end() ? nullptr : it->second;
}

Status GtkApp::do_set_tray_tooltip(const std::string& id, const std::string& tooltip) {
  auto it = trays_.find(id);
  if (it == trays_.end()) return error("tray icon not found");
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gtk_status_icon_set_tooltip_text(it->second, tooltip.c_str());
  G_GNUC_END_IGNORE_DEPRECATIONS
  return {};
}

Status GtkApp::do_set_tray_image(const std::string& id, const Rgba& image) {
  auto it = trays_.find(id);
  if (it == trays_.end()) return error("tray icon not found");
  // Checked before the icon is touched, so a bad image leaves the current one showing.
  GdkPixbuf* pb = pixbuf_of(image);
  if (!pb) return error("invalid image");
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gtk_status_icon_set_from_pixbuf(it->second, pb);
  G_GNUC_END_IGNORE_DEPRECATIONS
  g_object_unref(pb);
  return {};
}

Status GtkApp::do_open_url(const std::string& url) {
  GError* err = nullptr;
  // GIO starts the handler directly, without a shell.
  if (!g_app_info_launch_default_for_uri(url.c_str(), nullptr, &err)) {
    std::string msg = err ? err->message : "failed";
    if (err) g_error_free(err);
    return error("open_url_failed: " + msg);
  }
  return {};
}

// Asks the file manager to show the path in its folder. If there is no bus or the call fails, the
// parent folder is opened instead, without selecting the entry.
Status GtkApp::do_reveal_path(const std::filesystem::path& path) {
  GError* err = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &err);
  if (bus) {
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    const gchar* uris[] = {uri, nullptr};
    // The wait is limited to five seconds, after which the fallback below takes over. The call
    // consumes the parameters, and they hold a copy of the URI, so it can be freed right after.
    GVariant* r = g_dbus_connection_call_sync(
        bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
        "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr,
        G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &err);
    g_free(uri);
    g_object_unref(bus);
    if (r) {
      g_variant_unref(r);
      return {};
    }
  }
  if (err) g_error_free(err);
  // GLib wants a null error pointer on entry, so the first failure is cleared before the variable
  // is used again.
  err = nullptr;
  // No file manager service: open the folder itself.
  gchar* dir = g_filename_to_uri(path.parent_path().c_str(), nullptr, nullptr);
  bool ok = dir && g_app_info_launch_default_for_uri(dir, nullptr, &err);
  g_free(dir);
  if (err) g_error_free(err);
  return ok ? Status{} : error("reveal_failed");
}

Result<std::optional<std::filesystem::path>> GtkApp::do_pick_folder(const std::string& title) {
  using R = Result<std::optional<std::filesystem::path>>;
  // Cancelling is a success with an empty optional; the "loop_ended" error means the dialog could
  // not be run. From another thread the call blocks until the user answers.
  return on_main_wait<R>(
      [title]() -> R {
        GtkWidget* d = gtk_file_chooser_dialog_new(
            title.c_str(), nullptr, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, "_Cancel",
            GTK_RESPONSE_CANCEL, "_Select", GTK_RESPONSE_ACCEPT, nullptr);
        std::optional<std::filesystem::path> out;
        // gtk_dialog_run runs a nested loop. Steps posted meanwhile still run, through a new idle
        // source, but the steps behind this one in the same drain batch wait until the dialog
        // closes.
        if (gtk_dialog_run(GTK_DIALOG(d)) == GTK_RESPONSE_ACCEPT) {
          gchar* f = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(d));
          if (f) out = std::filesystem::path(f);
          g_free(f);
        }
        gtk_widget_destroy(d);
        return out;
      },
      error("loop_ended"));
}

// The answer's shape depends on the request: a boolean for a message, a path string for a save or
// single choice, an array of paths for a multiple choice, and null when a file dialog is
// cancelled.
Result<DialogAnswer> GtkApp::do_show_dialog(const DialogRequest& r) {
  return on_main_wait<Result<DialogAnswer>>(
      [r]() -> Result<DialogAnswer> {
        if (r.kind == DialogRequest::Kind::Message) {
          // An unknown level counts as information, and unknown buttons below as a single OK.
          GtkMessageType type = r.level == "error"     ? GTK_MESSAGE_ERROR
                                : r.level == "warning" ? GTK_MESSAGE_WARNING
                                                       : GTK_MESSAGE_INFO;
          GtkButtonsType buttons = r.buttons == "OkCancel" ? GTK_BUTTONS_OK_CANCEL
                                   : r.buttons == "YesNo"  ? GTK_BUTTONS_YES_NO
                                                           : GTK_BUTTONS_OK;
          // The message goes in through "%s", so a percent sign in it is not read as a format.
          GtkWidget* d = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, type, buttons, "%s",
                                                r.message.c_str());
          if (!r.title.empty()) gtk_window_set_title(GTK_WINDOW(d), r.title.c_str());
          int resp = gtk_dialog_run(GTK_DIALOG(d));
          gtk_widget_destroy(d);
          // Closing the window counts as no, like Cancel and No.
          return Json(resp == GTK_RESPONSE_OK || resp == GTK_RESPONSE_YES);
        }
        bool save = r.kind == DialogRequest::Kind::Save;
        GtkFileChooserAction action = save          ? GTK_FILE_CHOOSER_ACTION_SAVE
                                      : r.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                                    : GTK_FILE_CHOOSER_ACTION_OPEN;
        GtkWidget* d = gtk_file_chooser_dialog_new(r.title.c_str(), nullptr, action, "_Cancel",
                                                   GTK_RESPONSE_CANCEL, save ? "_Save" : "_Open",
                                                   GTK_RESPONSE_ACCEPT, nullptr);
        auto* chooser = GTK_FILE_CHOOSER(d);
        // A save has one target, so multiple is ignored for it.
        gtk_file_chooser_set_select_multiple(chooser, !save && r.multiple);
        if (save) gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
        if (r.default_path) {
          if (save) {
            // A save path is split: "/a/b.txt" opens folder "/a" with "b.txt" filled in. A bare
            // file name has no folder part and leaves the chooser's own folder.
            if (r.default_path->has_parent_path())
              gtk_file_chooser_set_current_folder(chooser, r.default_path->parent_path().c_str());
            gtk_file_chooser_set_current_name(chooser, r.default_path->filename().c_str());
          } else {
            gtk_file_chooser_set_current_folder(chooser, r.default_path->c_str());
          }
        }
        for (const auto& [name, exts] : r.filters) {
          GtkFileFilter* f = gtk_file_filter_new();
          gtk_file_filter_set_name(f, name.c_str());
          // Extensions come without the dot: "png" becomes the pattern "*.png". The chooser takes
          // over the filter.
          for (const auto& e : exts) gtk_file_filter_add_pattern(f, ("*." + e).c_str());
          gtk_file_chooser_add_filter(chooser, f);
        }
        Json out = nullptr;
        if (gtk_dialog_run(GTK_DIALOG(d)) == GTK_RESPONSE_ACCEPT) {
          if (!save && r.multiple) {
            out = Json::array();
            // Both the list and the strings in it belong to the caller, so each name is freed
            // after its copy and the list at the end.
            GSList* files = gtk_file_chooser_get_filenames(chooser);
            for (GSList* l = files; l; l = l->next) {
              out.push_back(static_cast<char*>(l->data));
              g_free(l->data);
            }
            g_slist_free(files);
          } else if (gchar* f = gtk_file_chooser_get_filename(chooser)) {
            out = f;
            g_free(f);
          }
        }
        gtk_widget_destroy(d);
        return out;
      },
      error("loop_ended"));
}

// Creates the notification client on first use. The lock covers just that step; show can block on
// the bus and does its own locking, so it runs outside.
Status GtkApp::do_notify(const std::string& title, const std::string& body, const Json& extra) {
  DesktopNotifications* n = nullptr;
  {
    std::lock_guard lock(notifications_mu_);
    if (!notifications_)
      notifications_ = std::make_unique<DesktopNotifications>([this](const Json& clicked) {
        (void)emit("notification://action-performed", Json{{"extra", clicked}});
      });
    n = notifications_.get();
  }
  return n->show(config().product_name, title, body, extra);
}

// Uses windows_ and the view directly, so it has to run on the main thread.
Status GtkApp::do_toggle_devtools(const std::string& label) {
  auto it = windows_.find(label);
  if (it == windows_.end() || !it->second->alive()) return error("window not found");
  WebKitWebView* view = it->second->view();
  // The inspector is available only with this setting on; it stays on after closing.
  webkit_settings_set_enable_developer_extras(webkit_web_view_get_settings(view), TRUE);
  WebKitWebInspector* inspector = webkit_web_view_get_inspector(view);
  // The inspector has a view of its own only while it is open, which decides between closing and
  // showing.
  if (webkit_web_inspector_get_web_view(inspector))
    webkit_web_inspector_close(inspector);
  else
    webkit_web_inspector_show(inspector);
  return {};
}

}  // namespace vantor::shell
