// The real GTK backend on a private Xvfb display, with the fixture pages embedded.
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <set>
#include <thread>

#include "tests/shell/gtk_harness.hpp"
#include "tests/support/temp_dir.hpp"

using namespace vantor;
using namespace vantor::shell;
using namespace vantor::shell::testing;
namespace fs = std::filesystem;

namespace {

using vantor::testing::TempDir;

// Byte i is (7i + 3) mod 256: 3, 10, 17 and so on, with i = 36 giving 255 and i = 37 wrapping to
// 6. As 7 is odd, each run of 256 bytes holds every value once, zero included, so text handling or
// a shifted chunk would show. The page has to build its body by the same formula.
Bytes pattern(size_t n) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>((i * 7 + 3) & 255);
  return b;
}

}  // namespace

TEST(GtkBackend, PageInvokesACommandAndGetsItsAnswer) {
  TempDir dir;
  GtkHarness h(dir.path / "com.vantor.desktop");
  // Returning false passes a command on as not handled here. That is how the page's call to
  // no_such_command ends in the "not found" answer checked below.
  h.extra = [](App&, const InvokeRequest& r, Responder& resp) {
    if (r.command != "echo") return false;
    resp.resolve({{"n", r.json()->at("n").get<int>() + 1}, {"label", r.window_label}});
    return true;
  };
  // The first callback opens the windows; the second sees each report from a page and ends the run
  // by returning true.
  ASSERT_TRUE(h.run([](App& a) { ASSERT_TRUE(a.create_window(page("main", "/?case=echo")).ok()); },
                    [](App&, const Report&) { return true; }));
  auto reports = h.reports();
  ASSERT_EQ(reports.size(), 1u);
  const Json& p = reports[0].payload;
  // The handler adds one to what the page sent, so 42 shows that the number went both ways and
  // wasn't just echoed.
  EXPECT_EQ(p["answer"]["n"], 42);
  // The label comes from the web view, and the origin from the engine.
  EXPECT_EQ(p["answer"]["label"], "main");
  EXPECT_EQ(p["label"], "main");
  EXPECT_EQ(reports[0].origin, kPageOrigin);
  EXPECT_EQ(p["missing"], "Command no_such_command not found");
}

// Binary data has to pass in both directions without being turned into JSON or text, along with a
// request header.
TEST(GtkBackend, OneMebibyteRawBodyAndRawAnswerRoundTripIntact) {
  TempDir dir;
  GtkHarness h(dir.path / "com.vantor.desktop");
  std::string handle;
  bool body_intact = false;
  h.extra = [&](App& a, const InvokeRequest& r, Responder& resp) {
    if (r.command != "raw_echo") return false;
    handle = r.header("x-handle").value_or("");
    // is_raw() is tested first, so a body that arrived as JSON counts as damaged without its bytes
    // being compared.
    body_intact = r.is_raw() && *r.bytes() == pattern(1 << 20);
    // Answer from the pool, as a long command would.
    Bytes copy = *r.bytes();
    // The job may run after this handler has returned, so it takes its own copy of the bytes and
    // of the responder. The lambda is mutable because resolve_raw moves the copy out.
    EXPECT_TRUE(a.pool().spawn([resp, copy]() mutable { resp.resolve_raw(std::move(copy)); }));
    // True means the command was taken, not that it has been answered; the answer follows from the
    // pool.
    return true;
  };
  ASSERT_TRUE(h.run([](App& a) { ASSERT_TRUE(a.create_window(page("main", "/?case=raw")).ok()); },
                    [](App&, const Report&) { return true; }));
  EXPECT_TRUE(body_intact);
  EXPECT_EQ(handle, "h-17");
  auto reports = h.reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].payload["ok"], true) << reports[0].payload.dump();
  EXPECT_EQ(reports[0].payload["length"], 1 << 20);
}

// Two pages listen, a background thread emits to all windows, and a third page then emits to
// "tray" only. The run ends when each expected delivery has been reported.
TEST(GtkBackend, EventFromABackgroundThreadReachesTwoWindowsAndPagesEmitToEachOther) {
  TempDir dir;
  GtkHarness h(dir.path / "com.vantor.desktop");
  std::atomic<int> ready{0};
  std::thread emitter;
  std::vector<Json> heard_by_program;
  // The program's own listener hears the page's event too, although that event is addressed to
  // "tray".
  h.app().listen("vantor-test-hello", [&](const Json& p) { heard_by_program.push_back(p); });
  std::map<std::string, std::set<std::string>> got;
  bool ok = h.run(
      [](App& a) {
        ASSERT_TRUE(a.create_window(page("main", "/?case=events")).ok());
        ASSERT_TRUE(a.create_window(page("tray", "/?case=events")).ok());
      },
      [&](App& a, const Report& r) {
        // The event goes out only once both pages have said they are ready, since an earlier one
        // could miss a page that isn't listening yet. The count equals 2 just once, so emitter is
        // never assigned while it holds a running thread, which would end the process.
        if (r.payload.value("ready", false) && ++ready == 2) {
          emitter = std::thread([&a] { EXPECT_TRUE(a.emit("vantor-test-ping", {{"n", 7}}).ok()); });
          // A third page emits to "tray" only.
          EXPECT_TRUE(a.create_window(page("widget", "/?case=hello&to=tray")).ok());
        }
        if (r.payload.contains("got")) {
          // A set per window, so a repeated report of the same event changes nothing.
          got[r.label].insert(r.payload["got"].get<std::string>());
          if (r.payload["got"] == "ping") {
            EXPECT_EQ(r.payload["payload"]["n"], 7);
            // An event emitted by the program has an empty source; one from a page carries that
            // window's label.
            EXPECT_EQ(r.payload["source"], "");
          }
          if (r.payload["got"] == "hello") {
            EXPECT_EQ(r.payload["payload"]["from"], "widget");
            EXPECT_EQ(r.payload["source"], "widget");
          }
        }
        // "main" isn't waited on for "hello", because that event must not reach it.
        return got["main"].count("ping") && got["tray"].count("ping") && got["tray"].count("hello");
      });
  // Joined before the assertion below: a failed ASSERT returns at once, and destroying a joinable
  // thread terminates the process. The test for joinable covers a run that ended before two pages
  // were ready.
  if (emitter.joinable()) emitter.join();
  ASSERT_TRUE(ok);
  EXPECT_EQ(got["main"], std::set<std::string>{"ping"});  // "hello" went to "tray" alone
  ASSERT_EQ(heard_by_program.size(), 1u);
  EXPECT_EQ(heard_by_program[0]["from"], "widget");
}

TEST(GtkBackend, ForeignOriginsInvokeNothingAndNavigationAwayIsRefused) {
  TempDir dir;
  GtkHarness h(dir.path / "com.vantor.desktop");
  int echoes = 0;
  // Counts the calls that reach a handler, so zero shows that foreign frames are stopped before it
  // and not merely denied the answer.
  h.extra = [&](App&, const InvokeRequest& r, Responder& resp) {
    if (r.command != "echo") return false;
    ++echoes;
    resp.resolve("echoed");
    return true;
  };
  ASSERT_TRUE(
      h.run([](App& a) { ASSERT_TRUE(a.create_window(page("main", "/?case=foreign")).ok()); },
            [](App&, const Report&) { return true; }));
  EXPECT_EQ(echoes, 0);
  auto reports = h.reports();
  ASSERT_EQ(reports.size(), 1u);
  const Json& p = reports[0].payload;
  // Opaque origins: the request is refused (and the answer is not readable there anyway).
  EXPECT_NE(p["sandboxed"], "answered:\"echoed\"");
  EXPECT_NE(p["data"], "answered:\"echoed\"");
  // The page still has its own address after trying to leave, so the navigation didn't happen.
  EXPECT_EQ(p["location"], std::string(kPageOrigin) + "/?case=foreign");
}

// Both windows load the same page and make the same call, so only the label can make the outcomes
// differ.
TEST(GtkBackend, CapabilityRefusesAWindowMoveFromMainAndAllowsItFromWidget) {
  TempDir dir;
  GtkHarness h(dir.path / "com.vantor.desktop");
  std::map<std::string, std::string> results;
  ASSERT_TRUE(h.run(
      [](App& a) {
        ASSERT_TRUE(a.create_window(page("main", "/?case=acl")).ok());
        ASSERT_TRUE(a.create_window(page("widget", "/?case=acl")).ok());
      },
      [&](App&, const Report& r) {
        results[r.label] = r.payload["set_position"].get<std::string>();
        // Results are keyed by label, so a second report from one window doesn't stand in for the
        // other.
        return results.size() == 2;
      }));
  EXPECT_EQ(results["main"], "plugin:window|set_position not allowed by ACL");
  EXPECT_EQ(results["widget"], "ok");
}

// Closing has to free the label at once: the new window is created in the same callback, with no
// turn of the event loop in between.
TEST(GtkBackend, AWindowWithAJustClosedLabelIsCreated) {
  TempDir dir;
  GtkHarness h(dir.path / "com.vantor.desktop");
  int readies = 0;
  std::vector<std::string> destroyed;
  ASSERT_TRUE(
      h.run([](App& a) { ASSERT_TRUE(a.create_window(page("toast", "/?case=ready")).ok()); },
            [&](App& a, const Report& r) {
              if (!r.payload.value("ready", false)) return false;
              // The first report comes from the original page; a second can only come from its
              // replacement, so reaching 2 proves that the new window really loaded.
              if (++readies == 1) {
                auto w = a.get_window("toast");
                EXPECT_TRUE(w && w->close().ok());
                auto again = a.create_window(page("toast", "/?case=ready"));
                EXPECT_TRUE(again.ok()) << (again.ok() ? "" : again.code());
                // w still refers to the closed window, and must give an error instead of acting on
                // the new window that now has its label.
                EXPECT_FALSE(w->show().ok());  // the old one is gone
                return false;
              }
              return true;
            }));
  EXPECT_EQ(readies, 2);
}

TEST(GtkBackend, APreventedCloseKeepsTheWindowAndAnAllowedOneDestroysIt) {
  TempDir dir;
  GtkHarness h(dir.path / "com.vantor.desktop");
  std::vector<std::string> events, seen;
  // The event arrives by reference, so prevent_close() on it changes what happens after this
  // handler returns.
  h.on_window_event = [&](WindowEvent& e) {
    if (e.kind == WindowEvent::Kind::CloseRequested) {
      events.push_back("close " + e.label);
      if (e.label == "main") e.prevent_close();
    }
    if (e.kind == WindowEvent::Kind::Destroyed) events.push_back("destroyed " + e.label);
  };
  int readies = 0;
  ASSERT_TRUE(h.run(
      [](App& a) {
        ASSERT_TRUE(a.create_window(page("main", "/?case=ready")).ok());
        ASSERT_TRUE(a.create_window(page("tray", "/?case=ready")).ok());
      },
      [&](App& a, const Report&) {
        // Both windows must exist and have loaded before either is closed.
        if (++readies < 2) return false;
        EXPECT_TRUE(a.get_window("main")->close().ok());
        EXPECT_TRUE(a.get_window("tray")->close().ok());
        // Checked straight after the two close() calls: the refused one leaves "main" in place,
        // and the allowed one has already removed "tray".
        EXPECT_NE(a.get_window("main"), nullptr);
        EXPECT_EQ(a.get_window("tray"), nullptr);
        EXPECT_EQ(a.window_labels(), std::vector<std::string>{"main"});
        // Copied here so that events from the end of the run, such as "main" going away, don't
        // enter the comparison.
        seen = events;
        return true;
      }));
  // "main" asks and is refused, so no "destroyed main" follows; "tray" asks and is destroyed, in
  // that order.
  EXPECT_EQ(seen, (std::vector<std::string>{"close main", "close tray", "destroyed tray"}));
}

// The probe writes or reads local storage in its own process; see gtk_storage_probe.cpp.
TEST(GtkBackend, LocalStorageSurvivesARestartAndPagesCanRestartTheProgram) {
  TempDir dir;
  // Runs the probe as a separate program and returns the text it leaves in a file named after the
  // mode, such as write.out. All modes share dir, which is the only thing that can carry stored
  // data from one process to the next.
  auto run_probe = [&](const std::string& mode) {
    std::string out = (dir.path / (mode + ".out")).string();
    pid_t pid = fork();
    if (pid == 0) {
      execl(STORAGE_PROBE, STORAGE_PROBE, mode.c_str(), dir.path.c_str(), out.c_str(), nullptr);
      // Reached only if execl fails. _exit skips the exit handlers and buffered output that the
      // child inherited from the test process, and 127 fails the status check below.
      _exit(127);
    }
    int status = 0;
    // Waits for the probe to end, since its output file isn't complete before that.
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << mode;
    std::ifstream in(out);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text;
  };
  // The order matters: "read" finds the token only because the earlier process stored it.
  EXPECT_EQ(run_probe("write"), "token-5521");
  EXPECT_EQ(run_probe("read"), "token-5521");
  // A restart asked for by a page brings the program up again in the same process.
  EXPECT_EQ(run_probe("restart"), "restarted");
}

TEST(GtkBackend, PagesAndFilesAreServedWithTheirContentTypes) {
  TempDir dir;
  GtkHarness h(dir.path / "com.vantor.desktop");
  ASSERT_TRUE(
      h.run([](App& a) { ASSERT_TRUE(a.create_window(page("main", "/?case=assets")).ok()); },
            [](App&, const Report&) { return true; }));
  auto reports = h.reports();
  ASSERT_EQ(reports.size(), 1u);
  // Length and a rolling sum, so that the page can report a file's content in two numbers. For
  // "ab" the sum is 97 * 31 + 98 = 3105. It wraps at 32 bits and takes bytes as unsigned, and the
  // page has to do both the same way to agree.
  auto checksum = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    uint32_t sum = 0;
    for (unsigned char c : s) sum = sum * 31 + c;
    return std::make_pair(s.size(), sum);
  };
  fs::path pages = fs::path(VANTOR_SOURCE_DIR) / "tests/shell/fixtures/pages";
  // Maps each requested path to the type and the source file expected. The last three rows ask for
  // paths that aren't file names: a folder, an escaped "[id]" and an unknown image that gets the
  // root page.
  std::map<std::string, std::pair<std::string, fs::path>> want = {
      {"/big.txt", {"text/plain", pages / "big.txt"}},  // decompressed on the pool
      {"/module.wasm", {"application/wasm", pages / "module.wasm"}},
      {"/data.json", {"application/json", pages / "data.json"}},
      {"/icon.svg", {"image/svg+xml", pages / "icon.svg"}},
      {"/tray", {"text/html", pages / "tray/index.html"}},
      {"/sessions/%5Bid%5D/", {"text/html", pages / "sessions/[id]/index.html"}},
      {"/no/such/file.png", {"text/html", pages / "index.html"}},
  };
  ASSERT_EQ(reports[0].payload["assets"].size(), want.size()) << reports[0].payload.dump();
  for (const auto& a : reports[0].payload["assets"]) {
    std::string path = a["path"];
    // at() throws for a path that isn't in the table, so an unexpected request fails the test
    // instead of adding an empty row.
    const auto& [type, file] = want.at(path);
    auto [length, sum] = checksum(file);
    // 200 holds for the unknown image too, because the root page is a normal answer and not an
    // error page.
    EXPECT_EQ(a["status"], 200) << path;
    EXPECT_EQ(a["type"], type) << path;
    EXPECT_EQ(a["length"], length) << path;
    EXPECT_EQ(a["sum"], sum) << path;
  }
}

TEST(GtkBackend, WindowsReportTheirGeometryMonitorAndVisibility) {
  TempDir dir;
  GtkHarness h(dir.path / "com.vantor.desktop");
  ASSERT_TRUE(h.run(
      [](App& a) {
        WindowOptions o = page("widget", "/?case=ready");
        o.position = Point{100, 120};
        o.size = {420, 310};
        o.decorations = false;
        o.always_on_top = true;
        o.skip_taskbar = true;
        o.transparent = true;
        ASSERT_TRUE(a.create_window(o).ok());
        WindowOptions hidden = page("tray", "/?case=ready");
        // The second window exists to show that one created invisible stays so until asked.
        hidden.visible = false;
        ASSERT_TRUE(a.create_window(hidden).ok());
      },
      [](App& a, const Report& r) {
        // The hidden page may report as well; only the report from "widget" starts the checks.
        if (r.label != "widget") return false;
        auto w = a.get_window("widget");
        EXPECT_EQ(*w->is_visible(), true);
        EXPECT_EQ(*w->inner_size(), (Size{420, 310}));
        EXPECT_EQ(*w->outer_position(), (Point{100, 120}));
        auto m = w->current_monitor();
        EXPECT_TRUE(m.ok());
        // Tied to the size the virtual screen is started with; a different Xvfb geometry breaks
        // this line.
        EXPECT_EQ(m->frame, (Rect{0, 0, 1280, 1024}));  // the Xvfb screen
        EXPECT_EQ(m->scale, 1.0);
        // Only required to be positive, since a panel or window manager may take part of the
        // screen.
        EXPECT_GT(m->work_area.width, 0);
        EXPECT_TRUE(w->cursor_position().ok());
        EXPECT_EQ(*a.get_window("tray")->is_visible(), false);
        // hide() has to show in is_visible() at once, within the same callback.
        EXPECT_TRUE(w->hide().ok());
        EXPECT_EQ(*w->is_visible(), false);
        EXPECT_TRUE(w->show().ok());
        EXPECT_EQ(*w->title(), "Vantor");
        return true;
      }));
}

namespace {

// A notification server of the test's own on the private session bus, on a connection of its
// own. It reads markup, and answers each notification with a click on it.
struct FakeNotifications {
  // One received Notify call. The strings are copies, since the D-Bus message they come from
  // doesn't outlast the call.
  struct Shown {
    std::string summary, body;
    std::vector<std::string> actions;
  };
  // Filled by the method handler while the main loop runs and read by the test after the run.
  // GDBus calls the handler in the main context of the registering thread, so no lock is needed.
  std::vector<Shown> shown;
  GDBusConnection* bus = nullptr;
  guint owner = 0;
  guint object = 0;
  GDBusNodeInfo* node = nullptr;
  bool click = false;

  // Connects, registers the object, then takes the well-known name and waits for it. When the
  // constructor returns the service is reachable, so it has to be built before the run that sends
  // notifications.
  explicit FakeNotifications(bool click_each = false) : click(click_each) {
    node = g_dbus_node_info_new_for_xml(
        "<node><interface name='org.freedesktop.Notifications'><method name='Notify'>"
        "<arg type='s' direction='in'/><arg type='u' direction='in'/>"
        "<arg type='s' direction='in'/><arg type='s' direction='in'/>"
        "<arg type='s' direction='in'/><arg type='as' direction='in'/>"
        "<arg type='a{sv}' direction='in'/><arg type='i' direction='in'/>"
        "<arg type='u' direction='out'/></method>"
        "<method name='GetCapabilities'><arg type='as' direction='out'/></method>"
        "<signal name='ActionInvoked'><arg type='u'/><arg type='s'/></signal>"
        "</interface></node>",
        nullptr);
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    // The message bus flag makes GLib do the initial handshake with the bus, without which the
    // connection couldn't own a name.
    bus = g_dbus_connection_new_for_address_sync(
        address,
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    g_free(address);
    // The callbacks are C function pointers, so the lambdas capture nothing and get the object
    // through the user data argument.
    static const GDBusInterfaceVTable vtable = {
        [](GDBusConnection* c, const gchar*, const gchar*, const gchar*, const gchar* method,
           GVariant* params, GDBusMethodInvocation* inv, gpointer self) {
          auto* me = static_cast<FakeNotifications*>(self);
          if (std::string(method) == "GetCapabilities") {
            // Announcing "body-markup" tells clients that the body is read as markup, so they have
            // to escape plain text.
            const gchar* caps[] = {"body", "body-markup", "actions", nullptr};
            g_dbus_method_invocation_return_value(inv, g_variant_new("(^as)", caps));
            return;
          }
          const gchar *app, *icon, *summary, *body;
          const gchar** actions = nullptr;
          guint32 replaces;
          // The "&s" strings are borrowed from params and must not be freed. "^a&s" allocates just
          // the array, so one g_free releases it. The two null pointers skip the hints and the
          // timeout.
          g_variant_get(params, "(&su&s&s&s^a&s@a{sv}i)", &app, &replaces, &icon, &summary, &body,
                        &actions, nullptr, nullptr);
          Shown s{summary, body, {}};
          // Actions come as a flat list of pairs, key then label, ended by a null pointer.
          for (auto** a = actions; a && *a; ++a) s.actions.emplace_back(*a);
          g_free(actions);
          me->shown.push_back(s);
          // The same id goes into the reply and the click signal, since a client uses it to tell
          // which notification was clicked.
          const guint32 id = 7;
          // The reply is sent before the signal, so the client can learn the id before a click
          // refers to it.
          g_dbus_method_invocation_return_value(inv, g_variant_new("(u)", id));
          if (me->click)
            g_dbus_connection_emit_signal(c, nullptr, "/org/freedesktop/Notifications",
                                          "org.freedesktop.Notifications", "ActionInvoked",
                                          g_variant_new("(us)", id, "default"), nullptr);
        },
        nullptr,
        nullptr,
        {}};
    // Registered before the name is requested, so a caller that finds the name also finds the
    // object.
    object =
        g_dbus_connection_register_object(bus, "/org/freedesktop/Notifications",
                                          node->interfaces[0], &vtable, this, nullptr, nullptr);
    GMainLoop* wait = g_main_loop_new(nullptr, FALSE);
    owner = g_bus_own_name_on_connection(
        bus, "org.freedesktop.Notifications", G_BUS_NAME_OWNER_FLAGS_NONE,
        [](GDBusConnection*, const gchar*, gpointer loop) {
          g_main_loop_quit(static_cast<GMainLoop*>(loop));
        },
        nullptr, wait, nullptr);
    // Blocks until the name is acquired, as only that callback quits the loop.
    g_main_loop_run(wait);
    g_main_loop_unref(wait);
  }
  // Undone in reverse order: the name and the object go first, because both need the connection.
  ~FakeNotifications() {
    g_bus_unown_name(owner);
    g_dbus_connection_unregister_object(bus, object);
    g_object_unref(bus);
    g_dbus_node_info_unref(node);
  }
};

}  // namespace

TEST(GtkBackend, NotificationsGoToTheDesktopNotificationService) {
  TempDir dir;
  GtkHarness h(dir.path / "com.vantor.desktop");
  // Without a click; the page reports once its request has been answered.
  FakeNotifications server;
  std::string result;
  ASSERT_TRUE(
      h.run([](App& a) { ASSERT_TRUE(a.create_window(page("main", "/?case=notify")).ok()); },
            [&](App&, const Report& r) {
              // "?" stands for a report without the field, so the comparison below fails with a
              // readable value instead of an exception.
              result = r.payload.value("notify", std::string("?"));
              return true;
            }));
  EXPECT_EQ(result, "ok");
  // Only Notify calls are recorded; a GetCapabilities query returns before that point.
  ASSERT_EQ(server.shown.size(), 1u);
  EXPECT_EQ(server.shown[0].summary, "Note ready");
  EXPECT_EQ(server.shown[0].body, "Session with A. is ready");
}

// A click on a notification reaches the page with the notification's data; the body reaches a
// service that reads markup as text.
TEST(GtkBackend, AClickOnANotificationReachesThePageAsItsActionEvent) {
  TempDir dir;
  GtkHarness h(dir.path / "com.vantor.desktop");
  // With clicking on, each notification is answered by an ActionInvoked signal for "default", so
  // no user action is needed.
  FakeNotifications server(true);
  Json clicked;
  ASSERT_TRUE(
      h.run([](App& a) { ASSERT_TRUE(a.create_window(page("main", "/?case=notify-click")).ok()); },
            [&](App&, const Report& r) {
              clicked = r.payload;
              return true;
            }));
  // The page gets back the extra data it attached, which lets it tell what the notification was
  // about.
  EXPECT_EQ(clicked, (Json{{"clicked", {{"extra", {{"sessionId", "s-1"}}}}}}));
  ASSERT_EQ(server.shown.size(), 1u);
  // The text "A & <b>B</b>" arrives escaped, so a service that reads markup displays the tags as
  // characters.
  EXPECT_EQ(server.shown[0].body, "Notes for A &amp; &lt;b&gt;B&lt;/b&gt;");
  ASSERT_GE(server.shown[0].actions.size(), 2u);
  // The key must be "default", the same one the fake server names in its click signal.
  EXPECT_EQ(server.shown[0].actions[0], "default");
}
