// Plugin commands through the shell, as a page calls them (headless backend).
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "config/app_config.hpp"
#include "shell/headless/headless_app.hpp"

using namespace vantor;
using namespace vantor::shell;
namespace fs = std::filesystem;

namespace {

// One headless program per test, with its own temporary home and two windows, main and widget,
// whose permissions differ.
struct Env {
  fs::path root;
  std::unique_ptr<HeadlessApp> app;
  Env() {
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/vantor-plugins-XXXXXX";
    root = mkdtemp(tmpl);
    fs::create_directories(root / "home/Documents");
    // The variables are replaced before the program is built, so that paths taken from the
    // environment land under root instead of in the real user's home.
    setenv("HOME", (root / "home").c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "home/.local/share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "home/.config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (root / "home/.cache").c_str(), 1);
    app = std::make_unique<HeadlessApp>(
        std::vector<std::string>{"vantor"},
        AppPaths::at(root / "home/.local/share/com.vantor.desktop", root / "home/Documents"));
    EXPECT_TRUE(app->build(config::generate_context()).ok());
    for (auto label : {"main", "widget"})
      EXPECT_TRUE(app->create_window(window_options(label)).ok());
  }
  ~Env() {
    // Pool tasks may still be using files under root, so they finish before the folder is removed.
    app->pool().wait_idle();
    fs::remove_all(root);
  }
  InvokeAnswer call(const std::string& label, const std::string& cmd, std::variant<Json, Bytes> p,
                    std::map<std::string, std::string> headers = {}) {
    return app->invoke_wait(label, cmd, std::move(p), std::move(headers));
  }
};

std::string read(const fs::path& p) {
  // Binary mode and stream iterators keep zero bytes and line ends as they are. A file that cannot
  // be opened reads as an empty string.
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(PluginCommands, RefusedBeforeTheArgumentsAreRead) {
  Env e;
  // x has the wrong type on purpose: if the arguments were read first, the error would be about x
  // and not about the ACL.
  auto a = e.call("main", "plugin:window|set_position", Json{{"x", "not a number"}});
  ASSERT_TRUE(a.is_error());
  EXPECT_EQ(a.error, "plugin:window|set_position not allowed by ACL");
  EXPECT_EQ(e.call("main", "plugin:window|close", Json::object()).error,
            "plugin:window|close not allowed by ACL");
  // The same command succeeds from widget, so the permission hangs on the calling window's label.
  auto moved = e.call("widget", "plugin:window|set_position", Json{{"x", 12}, {"y", 34}});
  ASSERT_FALSE(moved.is_error()) << moved.error;
  EXPECT_EQ(e.app->get_window("widget")->outer_position()->x, 12);
  // Allowed but not servable here: a clear answer.
  EXPECT_EQ(e.call("main", "plugin:menu|new", Json::object()).error,
            "unsupported: plugin:menu|new is not available on this platform");
}

TEST(PluginCommands, OpenUrlOpensOnlyWhatTheScopeAllows) {
  Env e;
  EXPECT_FALSE(
      e.call("main", "plugin:opener|open_url", Json{{"url", "https://t.me/x"}}).is_error());
  auto refused = e.call("main", "plugin:opener|open_url", Json{{"url", "https://t.me@evil.com/"}});
  EXPECT_EQ(refused.error, "Not allowed to open url https://t.me@evil.com/");
  EXPECT_EQ(e.app->opened_urls(), std::vector<std::string>{"https://t.me/x"});
}

// The user picks the file in the save dialog; the page may then write that file once.
std::string choose(Env& e, const fs::path& p) {
  // The answer has to be set before the save command, which takes it in place of a real dialog.
  // The grant follows this full path; defaultPath is only the suggested file name.
  e.app->set_dialog_answer(p.string());
  auto a = e.call("main", "plugin:dialog|save", Json{{"defaultPath", p.filename().string()}});
  EXPECT_FALSE(a.is_error()) << a.error;
  return a.json.is_string() ? a.json.get<std::string>() : std::string();
}

TEST(PluginCommands, FileWritesStayInScope) {
  Env e;
  fs::path doc = e.root / "home/Documents/export.txt";
  EXPECT_EQ(choose(e, doc), doc.string());
  auto ok =
      e.call("main", "plugin:fs|write_text_file", Json{{"path", doc.string()}, {"data", "hello"}});
  ASSERT_FALSE(ok.is_error()) << ok.error;
  EXPECT_EQ(read(doc), "hello");
  // Raw body, path in a header (percent-encoded).
  fs::path bin = e.root / "home/Documents/a b.bin";
  choose(e, bin);
  Bytes body = {0, 1, 2, 255};
  // The grant was given for the name with a space, so the write succeeds only when %20 is decoded
  // before the path is compared.
  std::string encoded = (e.root / "home/Documents/a%20b.bin").string();
  auto raw = e.call("main", "plugin:fs|write_file", body, {{"path", encoded}});
  ASSERT_FALSE(raw.is_error()) << raw.error;
  // The length is spelled out because the literal starts with a zero byte; built from the pointer
  // alone, the string would be empty.
  EXPECT_EQ(read(bin), std::string("\0\1\2\xff", 4));
  // The program's own folders stay closed even when chosen in the dialog.
  fs::path own = e.root / "home/.local/share/com.vantor.desktop/settings.json";
  choose(e, own);
  auto refused =
      e.call("main", "plugin:fs|write_text_file", Json{{"path", own.string()}, {"data", "x"}});
  ASSERT_TRUE(refused.is_error());
  EXPECT_EQ(refused.error, "forbidden path: " + own.string());
  // The refusal has to come before the file is created, not after an empty one is left behind.
  EXPECT_FALSE(fs::exists(own));
}

TEST(PluginCommands, WritesNeedTheFileTheUserChoseAndOnlyOnce) {
  Env e;
  fs::path rc = e.root / "home/.bashrc";
  fs::path autostart = e.root / "home/.config/autostart/x.desktop";
  // The folder exists beforehand, so a refusal cannot be put down to a missing directory.
  fs::create_directories(autostart.parent_path());
  for (const auto& p : {rc, autostart}) {
    auto a = e.call("main", "plugin:fs|write_text_file", Json{{"path", p.string()}, {"data", "x"}});
    EXPECT_EQ(a.error, "forbidden path: " + p.string());
    EXPECT_FALSE(fs::exists(p));
  }
  // Opening with the write option is held to the same rule as writing directly.
  auto opened =
      e.call("main", "plugin:fs|open", Json{{"path", rc.string()}, {"options", {{"write", true}}}});
  EXPECT_EQ(opened.error, "forbidden path: " + rc.string());

  fs::path doc = e.root / "home/Documents/note.md";
  choose(e, doc);
  // Another file than the chosen one is refused, and the grant is still there for the right one.
  fs::path other = e.root / "home/Documents/other.md";
  EXPECT_TRUE(
      e.call("main", "plugin:fs|write_text_file", Json{{"path", other.string()}, {"data", "x"}})
          .is_error());
  // The extra ./ names the same file, so the path is normalised before it is matched with the
  // grant. This successful write uses the grant up.
  std::string dotted = (e.root / "home/Documents/./note.md").string();
  EXPECT_FALSE(e.call("main", "plugin:fs|write_text_file", Json{{"path", dotted}, {"data", "1"}})
                   .is_error());
  EXPECT_EQ(read(doc), "1");
  auto again =
      e.call("main", "plugin:fs|write_text_file", Json{{"path", doc.string()}, {"data", "2"}});
  EXPECT_EQ(again.error, "forbidden path: " + doc.string());
  // The old content shows that the refused second write did not truncate the file either.
  EXPECT_EQ(read(doc), "1");

  // A cancelled dialog grants nothing.
  e.app->set_dialog_answer(nullptr);
  // Cancelling is not an error: the page gets null. The write that follows also shows that the
  // spent grant for note.md does not come back.
  EXPECT_TRUE(e.call("main", "plugin:dialog|save", Json::object()).json.is_null());
  EXPECT_TRUE(
      e.call("main", "plugin:fs|write_text_file", Json{{"path", doc.string()}, {"data", "3"}})
          .is_error());
}

TEST(PluginCommands, PagesEmitToWindowsAndListeners) {
  Env e;
  std::vector<Json> heard;
  e.app->listen("vantor-sessions-changed", [&](const Json& p) { heard.push_back(p); });
  EXPECT_FALSE(e.call("widget", "plugin:event|emit_to",
                      Json{{"target", {{"label", "main"}}},
                           {"event", "vantor-sessions-changed"},
                           {"payload", 3}})
                   .is_error());
  // Only the window named in the target gets the event; the sender, widget, does not.
  ASSERT_EQ(e.app->delivered().size(), 1u);
  EXPECT_EQ(e.app->delivered()[0].label, "main");
  // A listener inside the program hears the event too, although the target names a window.
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], 3);
  EXPECT_EQ(e.call("main", "plugin:event|emit", Json{{"event", "bad name!"}}).error,
            "invalid event name");
}

TEST(PluginCommands, AutostartEntryCarriesTheFlag) {
  Env e;
  EXPECT_EQ(e.call("main", "plugin:autostart|is_enabled", Json::object()).json, false);
  ASSERT_FALSE(e.call("main", "plugin:autostart|enable", Json::object()).is_error());
  EXPECT_EQ(e.call("main", "plugin:autostart|is_enabled", Json::object()).json, true);
  std::string entry = read(e.root / "home/.config/autostart/com.vantor.desktop.desktop");
  // The quote closes the program path and the newline ends the line, so the flag is a separate,
  // last argument and not part of the quoted path.
  EXPECT_NE(entry.find("\" --autostarted\n"), std::string::npos) << entry;
  // The path is absolute and quoted, so a folder name with spaces stays one word.
  EXPECT_NE(entry.find("Exec=\"/"), std::string::npos) << entry;
  ASSERT_FALSE(e.call("main", "plugin:autostart|disable", Json::object()).is_error());
  EXPECT_EQ(e.call("main", "plugin:autostart|is_enabled", Json::object()).json, false);
}

TEST(PluginCommands, InstallNeedsAVerifiedDownload) {
  Env e;
  // Nothing was downloaded, and that is reported ahead of the platform's lack of an installer.
  auto a = e.call("main", "plugin:updater|install", Json{{"version", "9.9.9"}});
  EXPECT_EQ(a.error, "update_not_verified");
}

TEST(PluginCommands, MinimizableAndClosableAnswerTheWindowsOwnOptions) {
  Env e;
  // Both options are switched off for overlay only, while widget keeps the defaults; an answer
  // that was the same for every window would fail one of the two rounds.
  WindowOptions fixed = window_options("overlay");
  fixed.minimizable = false;
  fixed.closable = false;
  ASSERT_TRUE(e.app->create_window(fixed).ok());
  for (auto [label, expected] : {std::pair{"overlay", false}, std::pair{"widget", true}}) {
    for (auto cmd : {"plugin:window|is_minimizable", "plugin:window|is_closable"}) {
      auto a = e.call(label, cmd, Json::object());
      ASSERT_FALSE(a.is_error()) << cmd << ": " << a.error;
      // Comparing with a Json boolean also rejects an answer given as text.
      EXPECT_EQ(a.json, Json(expected)) << label << " " << cmd;
    }
  }
}
