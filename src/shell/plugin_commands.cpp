// The shell's plugin commands. Window work runs inline (the call arrives on the main thread);
// anything that blocks runs on the pool and answers from there.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "core/atomic_file.hpp"
#include "shell/app.hpp"
#include "shell/updater.hpp"

namespace vantor::shell {
namespace fs = std::filesystem;

namespace {

// Gives handlers an object to search whatever the body was: raw bytes, an array or a bare value
// yield the shared empty object. The reference may point into the request, so work that outlives
// the handler must copy what it needs.
const Json& args_of(const InvokeRequest& r) {
  static const Json empty = Json::object();
  const Json* j = r.json();
  return j && j->is_object() ? *j : empty;
}

// A missing key and a value of another type look the same to the caller, which then rejects the
// call or falls back to a default.
std::optional<std::string> str_arg(const Json& a, const char* key) {
  auto it = a.find(key);
  if (it == a.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// The error's code is the text the page sees as the reason of the rejection.
void answer(const Responder& resp, Result<Json> r) {
  if (r)
    resp.resolve(std::move(r).value());
  else
    resp.reject(r.code());
}

// Runs a job on the pool and answers the page with its result. The responder is copied into the
// task because the handler has returned by then. Many jobs also capture the app by reference, so
// the app has to outlive them.
void on_pool(App& app, const Responder& resp, std::function<Result<Json>()> job) {
  bool spawned = app.pool().spawn([resp, job = std::move(job)] {
    try {
      answer(resp, job());
    } catch (const std::exception& e) {
      resp.reject(std::string("task panicked: ") + e.what());
    }
  });
  // A task that was not accepted cannot answer for itself, so the page is told from here.
  if (!spawned) resp.reject("failed to spawn task");
}

Json point_json(Point p) {
  return {{"x", p.x}, {"y", p.y}};
}
Json size_json(Size s) {
  return {{"width", s.width}, {"height", s.height}};
}
// Splits each rectangle of the monitor into a position and a size. The full frame sits at the top
// level and the work area is nested in the same shape under "workArea".
Json monitor_json(const Monitor& m) {
  return {{"name", m.name},
          {"position", point_json({m.frame.x, m.frame.y})},
          {"size", size_json({m.frame.width, m.frame.height})},
          {"workArea",
           {{"position", point_json({m.work_area.x, m.work_area.y})},
            {"size", size_json({m.work_area.width, m.work_area.height})}}},
          {"scaleFactor", m.scale}};
}

// Passes an error on unchanged and calls f on success alone, so converters such as point_json need
// not deal with failure.
template <class T, class F>
Result<Json> map_result(Result<T> r, F f) {
  if (!r) return r.error();
  return f(*r);
}

// Success carries no value, so the page receives null.
Result<Json> status_json(Status s) {
  if (!s) return s.error();
  return Json(nullptr);
}

// The window a window command addresses: {"label"} when given, else the caller's.
std::shared_ptr<Window> target_window(App& app, const InvokeRequest& r) {
  // A "label" that is not a string counts as absent, and the command then goes to the caller's own
  // window.
  auto label = str_arg(args_of(r), "label").value_or(r.window_label);
  return app.get_window(label);
}

using WindowOp = std::function<Result<Json>(App&, Window&, const Json& args)>;

// Wraps op with the steps window commands share: find the window, reject when there is none, run
// op, answer with its result. The op gets plain references to the window and the arguments and
// must not keep them after it returns.
void add_window_command(App& app, const std::string& name, WindowOp op) {
  app.add_plugin_command("plugin:window|" + name,
                         [op](App& a, const InvokeRequest& r, Responder resp) {
                           // The shared pointer is held until op has returned, so the window
                           // object stays alive even when the command itself makes the app drop
                           // it.
                           auto w = target_window(a, r);
                           if (!w) return resp.reject("window not found");
                           answer(resp, op(a, *w, args_of(r)));
                         });
}

// The pointer to member selects which bool to read from the state, so the is_focused,
// is_maximized, is_minimized and is_fullscreen commands share one body.
Result<Json> state_flag(const Window& w, bool WindowState::*flag) {
  return map_result(w.state(), [flag](const WindowState& s) { return Json(s.*flag); });
}

void register_window_commands(App& app) {
  // The value does not depend on the window, but the lookup still runs: a label that names no
  // window is rejected instead of getting the fixed answer. The app reference is used during
  // registration and is not kept by the handler.
  auto fixed = [&app](const std::string& name, Json value) {
    add_window_command(app, name,
                       [value](App&, Window&, const Json&) -> Result<Json> { return value; });
  };
  add_window_command(app, "show",
                     [](App&, Window& w, const Json&) { return status_json(w.show()); });
  add_window_command(app, "hide",
                     [](App&, Window& w, const Json&) { return status_json(w.hide()); });
  add_window_command(app, "set_focus",
                     [](App&, Window& w, const Json&) { return status_json(w.set_focus()); });
  add_window_command(app, "start_dragging",
                     [](App&, Window& w, const Json&) { return status_json(w.start_dragging()); });
  add_window_command(app, "internal_toggle_maximize", [](App&, Window& w, const Json&) {
    // A window of fixed size is left as it is and the page gets null, the same answer as for a
    // successful toggle, not an error.
    if (!w.options().resizable) return Result<Json>(Json(nullptr));
    return status_json(w.toggle_maximize());
  });
  add_window_command(app, "set_position", [](App&, Window& w, const Json& a) -> Result<Json> {
    // contains comes before the index because looking up an absent key in a const Json is
    // undefined. The type test comes before get<double>, which throws on a non-number, and this
    // handler runs inline, outside the catch in on_pool. Integers pass as numbers too.
    if (!a.contains("x") || !a["x"].is_number() || !a.contains("y") || !a["y"].is_number())
      return error("invalid args `x`/`y` for command `set_position`");
    return status_json(w.set_position({a["x"].get<double>(), a["y"].get<double>()}));
  });
  add_window_command(app, "set_size", [](App&, Window& w, const Json& a) -> Result<Json> {
    if (!a.contains("width") || !a["width"].is_number() || !a.contains("height") ||
        !a["height"].is_number())
      return error("invalid args `width`/`height` for command `set_size`");
    return status_json(w.set_size({a["width"].get<double>(), a["height"].get<double>()}));
  });
  add_window_command(app, "outer_position", [](App&, Window& w, const Json&) {
    return map_result(w.outer_position(), point_json);
  });
  add_window_command(app, "inner_position", [](App&, Window& w, const Json&) {
    return map_result(w.inner_position(), point_json);
  });
  add_window_command(app, "outer_size", [](App&, Window& w, const Json&) {
    return map_result(w.outer_size(), size_json);
  });
  add_window_command(app, "inner_size", [](App&, Window& w, const Json&) {
    return map_result(w.inner_size(), size_json);
  });
  add_window_command(app, "is_visible", [](App&, Window& w, const Json&) {
    return map_result(w.is_visible(), [](bool v) { return Json(v); });
  });
  add_window_command(app, "is_focused", [](App&, Window& w, const Json&) {
    return state_flag(w, &WindowState::focused);
  });
  add_window_command(app, "is_maximized", [](App&, Window& w, const Json&) {
    return state_flag(w, &WindowState::maximized);
  });
  add_window_command(app, "is_minimized", [](App&, Window& w, const Json&) {
    return state_flag(w, &WindowState::minimized);
  });
  add_window_command(app, "is_fullscreen", [](App&, Window& w, const Json&) {
    return state_flag(w, &WindowState::fullscreen);
  });
  // This and the option queries below read the window's options and not its state, so once the
  // window is found they have no error to pass on.
  add_window_command(app, "is_decorated", [](App&, Window& w, const Json&) -> Result<Json> {
    return Json(w.options().decorations);
  });
  add_window_command(app, "is_resizable", [](App&, Window& w, const Json&) -> Result<Json> {
    return Json(w.options().resizable);
  });
  // Follows the resizable option, in step with internal_toggle_maximize, which does nothing when
  // that option is off.
  add_window_command(app, "is_maximizable", [](App&, Window& w, const Json&) -> Result<Json> {
    return Json(w.options().resizable);
  });
  add_window_command(app, "is_always_on_top", [](App&, Window& w, const Json&) -> Result<Json> {
    return Json(w.options().always_on_top);
  });
  add_window_command(app, "is_minimizable", [](App&, Window& w, const Json&) -> Result<Json> {
    return Json(w.options().minimizable);
  });
  add_window_command(app, "is_closable", [](App&, Window& w, const Json&) -> Result<Json> {
    return Json(w.options().closable);
  });
  fixed("is_enabled", true);
  add_window_command(app, "title", [](App&, Window& w, const Json&) {
    return map_result(w.title(), [](const std::string& t) { return Json(t); });
  });
  // The answer is the system's preference and the same for every window; the window in the call
  // just has to exist.
  add_window_command(app, "theme", [](App& a, Window&, const Json&) {
    return map_result(a.system_prefers_dark(), [](bool d) { return Json(d ? "dark" : "light"); });
  });
  add_window_command(app, "current_monitor", [](App&, Window& w, const Json&) {
    return map_result(w.current_monitor(), monitor_json);
  });
  add_window_command(app, "primary_monitor", [](App&, Window& w, const Json&) {
    return map_result(w.primary_monitor(), monitor_json);
  });
  add_window_command(app, "available_monitors", [](App&, Window& w, const Json&) {
    return map_result(w.available_monitors(), [](const std::vector<Monitor>& ms) {
      // Starting from an array and not from null makes an empty monitor list answer [].
      Json out = Json::array();
      for (const auto& m : ms) out.push_back(monitor_json(m));
      return out;
    });
  });
  add_window_command(app, "monitor_from_point", [](App&, Window& w, const Json& a) {
    double x = a.value("x", 0.0), y = a.value("y", 0.0);
    // The left and top edges belong to a monitor and the right and bottom ones do not, so a point
    // on a shared edge has one owner. With frames at x 0 and 1920, both 1920 wide, x = 1919 is on
    // the first and x = 1920 on the second. A point outside all frames gives null, not an error.
    return map_result(w.available_monitors(), [x, y](const std::vector<Monitor>& ms) {
      for (const auto& m : ms)
        if (x >= m.frame.x && x < m.frame.x + m.frame.width && y >= m.frame.y &&
            y < m.frame.y + m.frame.height)
          return monitor_json(m);
      return Json(nullptr);
    });
  });
  // The scale is that of the monitor the window is on now, so the answer can change when the
  // window moves.
  add_window_command(app, "scale_factor", [](App&, Window& w, const Json&) {
    return map_result(w.current_monitor(), [](const Monitor& m) { return Json(m.scale); });
  });
  add_window_command(app, "cursor_position", [](App&, Window& w, const Json&) {
    return map_result(w.cursor_position(), point_json);
  });
  // Registered directly and not through add_window_command, since it addresses no single window
  // and must not be rejected for want of one.
  app.add_plugin_command(
      "plugin:window|get_all_windows",
      [](App& a, const InvokeRequest&, Responder resp) { resp.resolve(Json(a.window_labels())); });
  // Names of platform concepts Linux does not have.
  for (const char* name : {"activity_name", "scene_identifier"})
    app.add_plugin_command(std::string("plugin:window|") + name,
                           [name](App&, const InvokeRequest&, Responder resp) {
                             // The captured pointer refers to a string literal, which lives as
                             // long as the program, so the handler can use it long after the loop
                             // has ended.
                             resp.reject(unsupported(std::string("plugin:window|") + name));
                           });
}

void register_webview_commands(App& app) {
  app.add_plugin_command("plugin:webview|get_all_webviews",
                         [](App& a, const InvokeRequest&, Responder resp) {
                           // Reports one web view per window under the window's own label.
                           // Beginning with an array makes the answer [] when there are no
                           // windows.
                           Json out = Json::array();
                           for (const auto& l : a.window_labels())
                             out.push_back({{"label", l}, {"windowLabel", l}});
                           resp.resolve(out);
                         });
  app.add_plugin_command("plugin:webview|webview_position",
                         [](App& a, const InvokeRequest& r, Responder resp) {
                           auto w = target_window(a, r);
                           if (!w) return resp.reject("webview not found");
                           // The web view's position and size are taken from the inner area of its
                           // window, without the frame around it.
                           answer(resp, map_result(w->inner_position(), point_json));
                         });
  app.add_plugin_command("plugin:webview|webview_size",
                         [](App& a, const InvokeRequest& r, Responder resp) {
                           auto w = target_window(a, r);
                           if (!w) return resp.reject("webview not found");
                           answer(resp, map_result(w->inner_size(), size_json));
                         });
  app.add_plugin_command("plugin:webview|internal_toggle_devtools",
                         [](App& a, const InvokeRequest& r, Responder resp) {
                           // Works on the window that made the call; unlike the two commands above
                           // it ignores a "label" argument.
                           answer(resp, status_json(a.toggle_devtools(r.window_label)));
                         });
}

void register_event_commands(App& app) {
  app.add_plugin_command("plugin:event|emit", [](App& a, const InvokeRequest& r, Responder resp) {
    const Json& args = args_of(r);
    auto event = str_arg(args, "event");
    // The name is checked before anything is passed on, so a refused event reaches nobody. A
    // missing payload is sent as null, and the empty last argument says that no single window is
    // addressed.
    if (!event || !valid_event_name(*event)) return resp.reject("invalid event name");
    a.page_emitted(r.window_label, *event, args.value("payload", Json(nullptr)), std::nullopt);
    resp.resolve(nullptr);
  });
  app.add_plugin_command(
      "plugin:event|emit_to", [](App& a, const InvokeRequest& r, Responder resp) {
        const Json& args = args_of(r);
        auto event = str_arg(args, "event");
        if (!event || !valid_event_name(*event)) return resp.reject("invalid event name");
        // The target may be a string or an object: "main" and {"label":"main"} address the same
        // window. An object without a usable label is rejected below, because passing an empty
        // target on would have the meaning it has in emit.
        std::optional<std::string> label = str_arg(args, "target");
        if (!label && args.contains("target") && args["target"].is_object())
          label = str_arg(args["target"], "label");
        if (!label) return resp.reject("invalid args `target` for command `emit_to`");
        a.page_emitted(r.window_label, *event, args.value("payload", Json(nullptr)), label);
        resp.resolve(nullptr);
      });
  // Every page receives every event and filters on its side; these only acknowledge.
  app.add_plugin_command("plugin:event|listen", [](App&, const InvokeRequest& r, Responder resp) {
    const Json& args = args_of(r);
    auto event = str_arg(args, "event");
    if (!event || !valid_event_name(*event)) return resp.reject("invalid event name");
    // Hands back the handler value the page sent, or 0 without one. Nothing is stored here, which
    // is why unlisten has nothing to undo.
    resp.resolve(args.value("handler", Json(0)));
  });
  app.add_plugin_command("plugin:event|unlisten",
                         [](App&, const InvokeRequest&, Responder resp) { resp.resolve(nullptr); });
}

void register_app_commands(App& app) {
  // f runs anew for each call and gets the app from the handler, so the reference captured by this
  // helper is needed during registration alone.
  auto value = [&app](const char* name, std::function<Json(App&)> f) {
    app.add_plugin_command(
        std::string("plugin:app|") + name,
        [f](App& a, const InvokeRequest&, Responder resp) { resp.resolve(f(a)); });
  };
  value("version", [](App& a) { return Json(a.config().version); });
  value("name", [](App& a) { return Json(a.config().product_name); });
  value("identifier", [](App& a) { return Json(a.config().identifier); });
  value("shell_version", [](App&) { return Json("1"); });
  value("supports_multiple_windows", [](App&) { return Json(true); });
  value("bundle_type", [](App&) { return Json(nullptr); });
  value("register_listener", [](App&) { return Json(nullptr); });
  value("remove_listener", [](App&) { return Json(nullptr); });
}

// Finds the locale for messages in the usual POSIX order and gives it in the form web pages use.
// "de_DE.UTF-8@euro" is cut at the first '.' or '@' to "de_DE" and becomes "de-DE". A variable
// that is set but empty counts as unset.
std::optional<std::string> os_locale() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (!v || !*v) continue;
    std::string s(v);
    s = s.substr(0, s.find_first_of(".@"));
    // Returns instead of trying the next variable, because the first one set decides: LC_ALL=C
    // with LANG=de_DE.UTF-8 gives no locale. "C.UTF-8" ends here as well, since its suffix is
    // already cut off.
    if (s == "C" || s == "POSIX" || s.empty()) return std::nullopt;
    for (auto& c : s)
      if (c == '_') c = '-';
    return s;
  }
  return std::nullopt;
}

std::string os_version() {
  std::ifstream in("/etc/os-release");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VERSION_ID=", 0) != 0) continue;
    // 11 is the length of "VERSION_ID=". The value may stand in quotes: "24.04" with its quotes
    // has 7 characters, and the 5 between them are kept.
    std::string v = line.substr(11);
    if (v.size() >= 2 && v.front() == '"') v = v.substr(1, v.size() - 2);
    return v;
  }
  // Without a VERSION_ID line, as on some rolling distributions, the kernel release stands in for
  // the version.
  struct utsname u {};
  if (uname(&u) == 0) return u.release;
  return "unknown";
}

void register_os_commands(App& app) {
  auto value = [&app](const char* name, std::function<Json()> f) {
    app.add_plugin_command(std::string("plugin:os|") + name,
                           [f](App&, const InvokeRequest&, Responder resp) { resp.resolve(f()); });
  };
  value("platform", [] { return Json("linux"); });
  value("os_type", [] { return Json("linux"); });
  value("family", [] { return Json("unix"); });
  value("exe_extension", [] { return Json(""); });
  value("arch", [] {
    struct utsname u {};
    return Json(uname(&u) == 0 ? std::string(u.machine) : std::string("unknown"));
  });
  value("version", [] { return Json(os_version()); });
  value("locale", [] {
    // null tells the page that no locale is set, as distinct from an empty string.
    auto l = os_locale();
    return l ? Json(*l) : Json(nullptr);
  });
}

void register_opener_commands(App& app) {
  app.add_plugin_command("plugin:opener|open_url",
                         [](App& a, const InvokeRequest& r, Responder resp) {
                           auto url = str_arg(args_of(r), "url");
                           if (!url)
                             return resp.reject("invalid args `url` for command `open_url`");
                           // The scope is looked up under the name of the command being called. A
                           // command without a scope is refused like a URL outside it, and both
                           // checks come before the URL is handed to the system.
                           const Scope* scope = a.config().capability.scope_of(r.command);
                           if (!scope || !url_scope_allows(*scope, *url))
                             return resp.reject("Not allowed to open url " + *url);
                           answer(resp, status_json(a.open_url(*url)));
                         });
  app.add_plugin_command("plugin:opener|reveal_item_in_dir",
                         [](App& a, const InvokeRequest& r, Responder resp) {
                           auto path = str_arg(args_of(r), "path");
                           if (!path) return resp.reject("invalid args `path`");
                           answer(resp, status_json(a.reveal_path(*path)));
                         });
}

// Builds the request from the page's arguments, with a default for each absent field. The two
// groups of fields do not mix: a message returns before the file fields are read, and a file
// dialog leaves the message fields as they were.
Result<DialogRequest> dialog_request(DialogRequest::Kind kind, const Json& a) {
  DialogRequest d;
  d.kind = kind;
  d.title = a.value("title", std::string());
  if (kind == DialogRequest::Kind::Message) {
    d.message = a.value("message", std::string());
    // The "kind" argument of the page is the severity of the message and has nothing to do with
    // the kind parameter of this function.
    d.level = a.value("kind", std::string("info"));
    d.buttons = a.value("buttons", std::string("Ok"));
    return d;
  }
  if (auto p = str_arg(a, "defaultPath")) d.default_path = fs::path(*p);
  d.directory = a.value("directory", false);
  d.multiple = a.value("multiple", false);
  if (a.contains("filters") && a["filters"].is_array()) {
    for (const auto& f : a["filters"]) {
      // Entries that are not objects are skipped and extensions that are not strings are dropped,
      // so one malformed filter does not cost the user the dialog. A filter whose extensions were
      // all dropped is still added, with an empty list.
      if (!f.is_object()) continue;
      std::vector<std::string> exts;
      if (f.contains("extensions") && f["extensions"].is_array())
        for (const auto& e : f["extensions"])
          if (e.is_string()) exts.push_back(e.get<std::string>());
      d.filters.emplace_back(f.value("name", std::string()), exts);
    }
  }
  return d;
}

void register_dialog_commands(App& app) {
  const std::pair<const char*, DialogRequest::Kind> kinds[] = {
      {"message", DialogRequest::Kind::Message},
      {"open", DialogRequest::Kind::Open},
      {"save", DialogRequest::Kind::Save}};
  for (const auto& [name, kind] : kinds) {
    app.add_plugin_command(std::string("plugin:dialog|") + name,
                           [kind](App& a, const InvokeRequest& r, Responder resp) {
                             // The arguments are read here, before the pool takes over, because
                             // they belong to the request. The job gets its own copy of the
                             // finished dialog request.
                             auto req = dialog_request(kind, args_of(r));
                             if (!req) return resp.reject(req.code());
                             // The dialog waits for the user, so it must not hold up the main
                             // thread.
                             on_pool(a, resp, [&a, d = *req]() { return a.show_dialog(d); });
                           });
  }
}

// ---------------- files ----------------

// Files the pages opened for writing, by resource id (a registered state).
struct OpenFiles {
  // Guards both next and fds; open and close use them on the thread of the call, write on a pool
  // thread.
  std::mutex mu;
  // Ids start at 1 and are not used again, so an id kept after its file was closed cannot reach a
  // file opened later. 0 stays free and matches no file.
  uint64_t next = 1;
  std::map<uint64_t, int> fds;
  ~OpenFiles() {
    // Closes what the pages left open. The map owns its descriptors, so a handler that closes one
    // must also erase its entry.
    for (auto& [rid, fd] : fds) ::close(fd);
  }
};

// Turns a path from a page into one the capability's "fs" scope allows, or an error. Callers must
// open the path returned here and not the raw text, because that is the one the scope was checked
// for.
Result<fs::path> scoped_path(App& a, const std::string& raw) {
  std::string path = raw;
  if (path.rfind("file://", 0) == 0) path = percent_decode(path.substr(7));
  auto scope_it = a.config().capability.plugin_scopes.find("fs");
  // Without an "fs" scope no path is allowed at all.
  if (scope_it == a.config().capability.plugin_scopes.end()) return error("path_not_allowed");
  auto ctx = FileScopeContext::from_environment(a.config().identifier, a.paths().local_data());
  auto resolved = file_scope_resolve(scope_it->second, ctx, fs::path(path));
  if (!resolved) return error("forbidden path: " + raw);
  return resolved;
}

// The descriptor returned belongs to the caller, who must close it or store it in OpenFiles.
Result<int> open_for_write(const fs::path& p, bool append, bool create_new) {
  // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link, so a write
  // does not go through it to another file. O_CLOEXEC keeps the descriptor out of programs the app
  // starts.
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW;
  flags |= append ? O_APPEND : O_TRUNC;
  // With O_EXCL an existing file makes the open fail before O_TRUNC could empty it.
  if (create_new) flags |= O_EXCL;
  int fd = ::open(p.c_str(), flags, 0644);
  if (fd < 0) return error(std::string("failed to open file: ") + std::strerror(errno));
  return fd;
}

// write may take less than it was given, so the loop goes on from where it stopped: of 10 bytes
// with 4 taken, the next call offers the remaining 6. After an error, part of the data may already
// be in the file. With no data there is no write, and the result is success.
Status write_all(int fd, const uint8_t* data, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, data, n);
    // A signal that arrives before any byte was written is no failure; the same write is tried
    // again.
    if (w < 0 && errno == EINTR) continue;
    // A result of 0 also counts as failure, since going on without progress could loop forever.
    if (w <= 0) return error(std::string("failed to write file: ") + std::strerror(errno));
    data += w;
    n -= static_cast<size_t>(w);
  }
  return {};
}

// Bytes from {"data": [numbers] | string} or a raw body.
Result<Bytes> data_of(const InvokeRequest& r) {
  // A raw body is the data itself and wins over everything below.
  if (const Bytes* b = r.bytes()) return *b;
  const Json& a = args_of(r);
  if (!a.contains("data")) return error("invalid args `data`");
  const Json& d = a["data"];
  // The bytes of the string are taken as they are stored, which is UTF-8.
  if (d.is_string()) {
    auto s = d.get<std::string>();
    return Bytes(s.begin(), s.end());
  }
  if (!d.is_array()) return error("invalid args `data`");
  Bytes out;
  out.reserve(d.size());
  for (const auto& v : d) {
    // One bad element refuses the whole array, so no altered data is written: [72,105] gives "Hi",
    // while -1, 1.5 or 256 is an error. The check comes before the cast, which would quietly cut
    // 256 to 0.
    if (!v.is_number_unsigned() || v.get<uint64_t>() > 255) return error("invalid args `data`");
    out.push_back(static_cast<uint8_t>(v.get<uint64_t>()));
  }
  return out;
}

// The path of a write: {"path"} or, with a raw body, the percent-encoded "path" header.
std::optional<std::string> path_of(const InvokeRequest& r) {
  if (auto p = str_arg(args_of(r), "path")) return p;
  if (auto h = r.header("path")) return percent_decode(*h);
  return std::nullopt;
}

// Options in the JSON body win over the "options" header, which serves calls whose body is raw
// data. A header that does not parse to an object counts as no options, so the callers' defaults
// apply: no append and no createNew, which means an existing file is replaced.
Json write_options(const InvokeRequest& r) {
  const Json& a = args_of(r);
  if (a.contains("options") && a["options"].is_object()) return a["options"];
  if (auto h = r.header("options")) {
    auto parsed = Json::parse(percent_decode(*h), nullptr, false);
    if (parsed.is_object()) return parsed;
  }
  return Json::object();
}

void register_fs_commands(App& app) {
  // The handlers below fetch this state without checking for it, so it is created before they are
  // registered.
  app.states().emplace<OpenFiles>();
  // Writes a whole file in one call. Path, scope, data and options are settled inline, so a bad
  // request is rejected without using the pool; opening and writing, which may block, run there on
  // copies.
  auto write_file = [](App& a, const InvokeRequest& r, Responder resp) {
    auto raw_path = path_of(r);
    if (!raw_path) return resp.reject("invalid args `path`");
    auto path = scoped_path(a, *raw_path);
    if (!path) return resp.reject(path.code());
    auto data = data_of(r);
    if (!data) return resp.reject(data.code());
    Json opts = write_options(r);
    bool append = opts.value("append", false);
    bool create_new = opts.value("createNew", false);
    on_pool(a, resp,
            [p = *path, d = std::move(data).value(), append, create_new]() -> Result<Json> {
              auto fd = open_for_write(p, append, create_new);
              if (!fd) return fd.error();
              // The descriptor is closed before the status is looked at, so a failed write does
              // not leak it.
              auto st = write_all(*fd, d.data(), d.size());
              ::close(*fd);
              if (!st) return st.error();
              return Json(nullptr);
            });
  };
  app.add_plugin_command("plugin:fs|write_file", write_file);
  // Both names share one handler because data_of accepts text as well as bytes.
  app.add_plugin_command("plugin:fs|write_text_file", write_file);
  app.add_plugin_command("plugin:fs|open", [](App& a, const InvokeRequest& r, Responder resp) {
    auto raw_path = path_of(r);
    if (!raw_path) return resp.reject("invalid args `path`");
    Json opts = write_options(r);
    // Refuses an open that asks for reading alone. Asking to read together with write or append
    // goes on, but the descriptor is still opened for writing only.
    if (opts.value("read", false) && !opts.value("write", false) && !opts.value("append", false))
      return resp.reject(acl_refusal("plugin:fs|read"));
    auto path = scoped_path(a, *raw_path);
    if (!path) return resp.reject(path.code());
    auto fd = open_for_write(*path, opts.value("append", false), opts.value("createNew", false));
    if (!fd) return resp.reject(fd.code());
    auto& files = a.states().get<OpenFiles>();
    // The file is already open at this point; the lock covers just the new id and its entry. From
    // here on the map owns the descriptor.
    std::lock_guard lock(files.mu);
    uint64_t rid = files.next++;
    files.fds[rid] = *fd;
    resp.resolve(rid);
  });
  app.add_plugin_command("plugin:fs|write", [](App& a, const InvokeRequest& r, Responder resp) {
    // The id comes from the JSON body or, when the body is raw data, from the "rid" header. Header
    // text without a leading number parses to 0, an id that is not handed out, so the lookup fails
    // with an error.
    std::optional<uint64_t> rid;
    const Json& args = args_of(r);
    if (args.contains("rid") && args["rid"].is_number_unsigned())
      rid = args["rid"].get<uint64_t>();
    else if (auto h = r.header("rid"))
      rid = std::strtoull(h->c_str(), nullptr, 10);
    if (!rid) return resp.reject("invalid args `rid`");
    auto data = data_of(r);
    if (!data) return resp.reject(data.code());
    on_pool(a, resp, [&a, rid = *rid, d = std::move(data).value()]() -> Result<Json> {
      auto& files = a.states().get<OpenFiles>();
      // The lock is held through the write, so close cannot release the descriptor in the middle
      // and let its number pass to another file. Opening, closing and writing other files wait in
      // the meantime.
      std::lock_guard lock(files.mu);
      auto it = files.fds.find(rid);
      if (it == files.fds.end()) return error("resource id " + std::to_string(rid) + " is invalid");
      auto st = write_all(it->second, d.data(), d.size());
      if (!st) return st.error();
      // The answer is the number of bytes; write_all takes either the whole block or fails, so it
      // equals the size sent.
      return Json(d.size());
    });
  });
  app.add_plugin_command("plugin:resources|close",
                         [](App& a, const InvokeRequest& r, Responder resp) {
                           const Json& args = args_of(r);
                           if (!args.contains("rid") || !args["rid"].is_number_unsigned())
                             return resp.reject("invalid args `rid`");
                           auto& files = a.states().get<OpenFiles>();
                           std::lock_guard lock(files.mu);
                           auto it = files.fds.find(args["rid"].get<uint64_t>());
                           if (it == files.fds.end()) return resp.reject("resource id is invalid");
                           // fsync reports write errors the kernel had put off, so its result is
                           // kept for the answer. The descriptor is closed and the id erased even
                           // when it failed; a second close of the same id is then rejected as
                           // invalid.
                           int rc = ::fsync(it->second);
                           ::close(it->second);
                           files.fds.erase(it);
                           if (rc != 0) return resp.reject("failed to sync file");
                           resp.resolve(nullptr);
                         });
}

// ---------------- notifications, process, autostart ----------------

void register_notification_commands(App& app) {
  auto show = [](App& a, const InvokeRequest& r, Responder resp) {
    const Json& args = args_of(r);
    // Accepts the fields under "options" or directly in the arguments. When "options" is an object
    // it is used alone, and fields beside it are ignored.
    const Json& o =
        args.contains("options") && args["options"].is_object() ? args["options"] : args;
    auto title = str_arg(o, "title");
    if (!title) return resp.reject("invalid args `title`");
    std::string body = str_arg(o, "body").value_or("");
    // Copied, like title and body, because the job runs after the request is gone. Anything but an
    // object is replaced by null.
    Json extra = o.contains("extra") && o["extra"].is_object() ? o["extra"] : Json(nullptr);
    on_pool(a, resp,
            [&a, t = *title, body, extra]() { return status_json(a.notify(t, body, extra)); });
  };
  app.add_plugin_command("plugin:notification|notify", show);
  app.add_plugin_command("plugin:notification|show", show);
  // Clicks always come back as "notification://action-performed"; there is nothing to set up.
  app.add_plugin_command("plugin:notification|register_listener",
                         [](App&, const InvokeRequest&, Responder resp) { resp.resolve(nullptr); });
  for (const char* name : {"is_permission_granted"})
    app.add_plugin_command(std::string("plugin:notification|") + name,
                           [](App&, const InvokeRequest&, Responder resp) { resp.resolve(true); });
  // No permission is asked for, so the answers are fixed. These commands give the word "granted",
  // whereas is_permission_granted above gives a boolean.
  for (const char* name : {"request_permission", "permission_state", "check_permissions"})
    app.add_plugin_command(
        std::string("plugin:notification|") + name,
        [](App&, const InvokeRequest&, Responder resp) { resp.resolve("granted"); });
}

void register_process_commands(App& app) {
  app.add_plugin_command("plugin:process|exit", [](App& a, const InvokeRequest& r, Responder resp) {
    const Json& args = args_of(r);
    // A missing code, or one that is not an integer, means 0, so a plain exit counts as success.
    int code =
        args.contains("code") && args["code"].is_number_integer() ? args["code"].get<int>() : 0;
    // The answer is given first, because once the exit has begun there may be no page left to
    // receive it. The restart below keeps the same order.
    resp.resolve(nullptr);
    a.exit(code);
  });
  app.add_plugin_command("plugin:process|restart",
                         [](App& a, const InvokeRequest&, Responder resp) {
                           resp.resolve(nullptr);
                           a.restart();
                         });
}

// enable, disable and is_enabled take the path from here, so they agree on one file. With
// HOME=/home/u and no XDG_CONFIG_HOME it lies in /home/u/.config/autostart and is named after the
// app's identifier. A relative XDG_CONFIG_HOME is ignored, as the XDG rules demand.
fs::path autostart_file(const App& a) {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  fs::path base = xdg && *xdg == '/' ? fs::path(xdg) : fs::path(home ? home : "/") / ".config";
  return base / "autostart" / (a.config().identifier + ".desktop");
}

// Exec= value quoting of desktop entries.
std::string desktop_quote(const std::string& arg) {
  std::string out = "\"";
  for (char c : arg) {
    // These four characters keep a special meaning inside the quotes and need a backslash:
    // /opt/a$b/app is written as "/opt/a\$b/app".
    if (c == '"' || c == '`' || c == '$' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  return out + "\"";
}

void register_autostart_commands(App& app) {
  app.add_plugin_command(
      "plugin:autostart|enable", [](App& a, const InvokeRequest&, Responder resp) {
        on_pool(a, resp, [&a]() -> Result<Json> {
          char exe[4096];
          // readlink does not terminate its result, so one byte is held back for the NUL set
          // below.
          ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
          if (n <= 0) return error("autostart_exe_unknown");
          exe[n] = '\0';
          fs::path file = autostart_file(a);
          std::error_code ec;
          fs::create_directories(file.parent_path(), ec);
          if (ec) return error("autostart_write_failed");
          // The entry names the running executable, so after the program has moved, enable must
          // run again to point to the new place. A start from this entry carries the --autostarted
          // argument.
          std::string entry = "[Desktop Entry]\nType=Application\nName=" + a.config().product_name +
                              "\nExec=" + desktop_quote(exe) +
                              " --autostarted\nTerminal=false\nX-GNOME-Autostart-enabled=true\n";
          // The file is replaced in one step, so a session that starts meanwhile sees the old
          // entry or the new one, not half of it.
          auto st = replace_file_atomically(file, entry, 0644);
          if (!st) return error("autostart_write_failed");
          return Json(nullptr);
        });
      });
  app.add_plugin_command("plugin:autostart|disable",
                         [](App& a, const InvokeRequest&, Responder resp) {
                           on_pool(a, resp, [&a]() -> Result<Json> {
                             std::error_code ec;
                             // Removing a file that is not there sets no error, so disabling twice
                             // succeeds.
                             fs::remove(autostart_file(a), ec);
                             if (ec) return error("autostart_remove_failed");
                             return Json(nullptr);
                           });
                         });
  app.add_plugin_command("plugin:autostart|is_enabled",
                         [](App& a, const InvokeRequest&, Responder resp) {
                           std::error_code ec;
                           // Tells whether the entry exists, without reading what is in it. An
                           // error while looking, such as a missing directory, gives false.
                           resp.resolve(fs::is_regular_file(autostart_file(a), ec));
                         });
}

// ---------------- updater ----------------

std::string updater_setting(const App& a, const char* key) {
  // Reads a string from the "updater" part of the plugin configuration and gives an empty string
  // when it is absent. "endpoint" is no key of its own but stands for the first of the "endpoints"
  // list; further entries are not used.
  const Json& p = a.config().plugins;
  if (!p.contains("updater") || !p["updater"].is_object()) return {};
  const Json& u = p["updater"];
  // key is a char pointer, so it is made a string first; comparing it directly would compare
  // addresses.
  if (std::string(key) == "endpoint") {
    if (u.contains("endpoints") && u["endpoints"].is_array() && !u["endpoints"].empty() &&
        u["endpoints"][0].is_string())
      return u["endpoints"][0].get<std::string>();
    return {};
  }
  return u.value(key, std::string());
}

// Fetches the manifest and compares its version with the running one. When there is nothing newer
// the answer is null and no manifest is remembered. This has to run before a download, which takes
// its address and signature from what was remembered here.
Result<Json> updater_check(App& a) {
  auto body = http_get(updater_setting(a, "endpoint"));
  if (!body) return body.error();
  // Parsing is told not to throw, so text that is not JSON arrives at parse_update_manifest as a
  // discarded value.
  auto json = Json::parse(body->begin(), body->end(), nullptr, false);
  auto manifest = parse_update_manifest(json);
  if (!manifest) return manifest.error();
  if (!version_is_newer(manifest->version, a.config().version)) return Json(nullptr);
  a.states().get<UpdaterState>().remember(*manifest);
  // An empty date or empty notes are sent as null, so the page can tell that the manifest gave
  // none.
  return Json{{"version", manifest->version},
              {"currentVersion", a.config().version},
              {"date", manifest->pub_date.empty() ? Json(nullptr) : Json(manifest->pub_date)},
              {"body", manifest->notes.empty() ? Json(nullptr) : Json(manifest->notes)},
              {"installable", kCanInstallUpdates}};
}

// Progress goes to the window that asked.
Result<Json> updater_download(App& a, const std::string& version, const std::string& label) {
  // The page names just a version; address and signature come from the remembered manifest. A
  // download without a check, or for another version than the remembered one, ends here.
  auto m = a.states().get<UpdaterState>().manifest();
  if (!m || m->version != version) return error("update_not_checked");
  bool started = false;
  // "Started" waits for the first chunk, because that is when the total is known. Three chunks
  // give one Started, three Progress and, after the package is stored, one Finished. Failed emits
  // are ignored, so a window closed meanwhile does not end the download.
  auto pkg = http_get(m->url, [&](size_t chunk, std::optional<uint64_t> total) {
    if (!started) {
      started = true;
      (void)a.emit_to(label, "updater://download",
                      {{"event", "Started"},
                       {"version", version},
                       {"data", {{"contentLength", total ? Json(*total) : Json(nullptr)}}}});
    }
    (void)a.emit_to(
        label, "updater://download",
        {{"event", "Progress"}, {"version", version}, {"data", {{"chunkLength", chunk}}}});
  });
  if (!pkg) return pkg.error();
  // An update that does not verify is dropped here and can never be installed.
  if (auto st = verify_update(updater_setting(a, "pubkey"), m->signature, *pkg); !st)
    return st.error();
  // Nothing is on disk up to here: the package is held in memory until its signature has been
  // checked.
  fs::path dir = a.paths().local_data() / "updates";
  if (auto st = AppPaths::create_private_dirs(dir); !st) return st.error();
  fs::path file = dir / ("vantor-" + version + ".pkg");
  // Replaced in one step and readable by the user alone, so the name does not refer to a
  // half-written package.
  auto st = replace_file_atomically(
      file, std::string_view(reinterpret_cast<const char*>(pkg->data()), pkg->size()), 0600);
  if (!st) return st.error();
  // Set last, after the file is in place, because install relies on this mark. An early return
  // above leaves the version unmarked by this call.
  a.states().get<UpdaterState>().set_verified(version, file);
  (void)a.emit_to(label, "updater://download", {{"event", "Finished"}, {"version", version}});
  return Json(nullptr);
}

void register_updater_commands(App& app) {
  app.states().emplace<UpdaterState>();
  app.add_plugin_command("plugin:updater|check", [](App& a, const InvokeRequest&, Responder resp) {
    on_pool(a, resp, [&a] { return updater_check(a); });
  });
  app.add_plugin_command("plugin:updater|download", [](App& a, const InvokeRequest& r,
                                                       Responder resp) {
    auto version = str_arg(args_of(r), "version");
    if (!version) return resp.reject("invalid args `version`");
    // Version and label are copied, since the request does not last until the job runs.
    on_pool(a, resp, [&a, v = *version, l = r.window_label] { return updater_download(a, v, l); });
  });
  // Installing needs a package format of the desktop; Linux builds ship none (kCanInstallUpdates).
  auto install = [](App& a, const InvokeRequest& r, Responder resp) {
    auto version = str_arg(args_of(r), "version");
    if (!version) return resp.reject("invalid args `version`");
    // One handler serves two commands, so the command name is copied to tell them apart inside the
    // job. download_and_install first runs the download, which marks the version as verified;
    // install depends on an earlier one. Without the mark the answer is update_not_verified, with
    // it the command is reported as unsupported.
    on_pool(a, resp, [&a, key = r.command, v = *version, l = r.window_label]() -> Result<Json> {
      if (key == "plugin:updater|download_and_install") {
        auto d = updater_download(a, v, l);
        if (!d) return d.error();
      }
      if (!a.states().get<UpdaterState>().verified(v)) return error("update_not_verified");
      return error(unsupported(key));
    });
  };
  app.add_plugin_command("plugin:updater|install", install);
  app.add_plugin_command("plugin:updater|download_and_install", install);
}

// ---------------- path ----------------

void register_path_commands(App& app) {
  // Registers commands that work on their arguments alone: f gets neither the app nor the window,
  // and its error becomes the rejection.
  auto pure = [&app](const char* name, std::function<Result<Json>(const Json&)> f) {
    app.add_plugin_command(
        std::string("plugin:path|") + name,
        [f](App&, const InvokeRequest& r, Responder resp) { answer(resp, f(args_of(r))); });
  };
  pure("basename", [](const Json& a) -> Result<Json> {
    auto p = str_arg(a, "path");
    if (!p) return error("invalid args `path`");
    std::string name = fs::path(*p).lexically_normal().filename().string();
    // The ending is cut off only when something is left: "notes.txt" with ".txt" gives "notes",
    // but a file named ".txt" keeps its name.
    if (auto ext = str_arg(a, "ext");
        ext && name.size() > ext->size() &&
        name.compare(name.size() - ext->size(), ext->size(), *ext) == 0)
      name.resize(name.size() - ext->size());
    return Json(name);
  });
  pure("dirname", [](const Json& a) -> Result<Json> {
    auto p = str_arg(a, "path");
    if (!p) return error("invalid args `path`");
    // Works on the text without normalising it: "/a/b/c.txt" gives "/a/b", and a bare "c.txt"
    // gives an empty string.
    return Json(fs::path(*p).parent_path().string());
  });
  pure("extname", [](const Json& a) -> Result<Json> {
    auto p = str_arg(a, "path");
    if (!p) return error("invalid args `path`");
    // Counts from the last dot: "archive.tar.gz" gives "gz". A name such as ".bashrc" has no
    // extension by the rules of std::filesystem and is rejected.
    auto ext = fs::path(*p).extension().string();
    if (ext.empty()) return error("path has no extension");
    return Json(ext.substr(1));
  });
  pure("is_absolute", [](const Json& a) -> Result<Json> {
    auto p = str_arg(a, "path");
    if (!p) return error("invalid args `path`");
    return Json(fs::path(*p).is_absolute());
  });
  pure("normalize", [](const Json& a) -> Result<Json> {
    auto p = str_arg(a, "path");
    if (!p) return error("invalid args `path`");
    // Purely textual: "/a/./b/../c" becomes "/a/c" without looking at the disk, so symbolic links
    // are not followed.
    return Json(fs::path(*p).lexically_normal().string());
  });
  auto join = [](const Json& a) -> Result<Json> {
    if (!a.contains("paths") || !a["paths"].is_array()) return error("invalid args `paths`");
    // An absolute part replaces what came before it, as operator/= does: "/a", "b", "/c" give
    // "/c". Parts that are not strings are skipped, and an empty list gives an empty string.
    fs::path out;
    for (const auto& p : a["paths"])
      if (p.is_string()) out /= p.get<std::string>();
    return Json(out.lexically_normal().string());
  };
  pure("join", join);
  pure("resolve", [join](const Json& a) -> Result<Json> {
    auto joined = join(a);
    if (!joined) return joined;
    fs::path p = joined->get<std::string>();
    std::error_code ec;
    // A relative result is taken from the working directory of the process: in /home/u, "src" and
    // "../x" join to "x" and resolve to /home/u/x. Unlike its neighbours, this command thus
    // depends on more than its arguments.
    if (!p.is_absolute()) p = fs::current_path(ec) / p;
    return Json(p.lexically_normal().string());
  });
  app.add_plugin_command("plugin:path|resolve_directory", [](App& a, const InvokeRequest& r,
                                                             Responder resp) {
    const Json& args = args_of(r);
    auto ctx = FileScopeContext::from_environment(a.config().identifier, a.paths().local_data());
    std::string dir = args.value("directory", std::string());
    // The table is built for each call from the current environment and the app's paths. AppData
    // and AppLocalData lead to the same directory. Names are matched exactly, and one that is not
    // listed is rejected.
    std::map<std::string, fs::path> dirs = {
        {"Home", ctx.variables["HOME"]},          {"Document", ctx.variables["DOCUMENT"]},
        {"Download", ctx.variables["DOWNLOAD"]},  {"Desktop", ctx.variables["DESKTOP"]},
        {"AppLocalData", a.paths().local_data()}, {"AppData", a.paths().local_data()},
        {"AppLog", a.paths().log_dir()},          {"Temp", fs::temp_directory_path()}};
    auto it = dirs.find(dir);
    if (it == dirs.end()) return resp.reject("unknown path");
    fs::path out = it->second;
    if (auto p = str_arg(args, "path"); p && !p->empty()) out /= *p;
    resp.resolve(out.lexically_normal().string());
  });
}

}  // namespace

// Registers the groups of commands. The file and updater groups also create the states their
// handlers look up, so this has to finish before a page can call them.
void register_builtin_plugin_commands(App& app) {
  register_app_commands(app);
  register_event_commands(app);
  register_window_commands(app);
  register_webview_commands(app);
  register_os_commands(app);
  register_path_commands(app);
  register_opener_commands(app);
  register_dialog_commands(app);
  register_fs_commands(app);
  register_notification_commands(app);
  register_process_commands(app);
  register_autostart_commands(app);
  register_updater_commands(app);
}

}  // namespace vantor::shell
