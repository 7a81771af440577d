/*
 * Checks the rules that decide what a page may do, and the configuration behind them: which window
 * may call which plugin command, which URLs may be opened, which file paths may be touched and
 * what the generated context holds. The command and URL tests run against the program's real
 * settings, so a change to those settings has to be matched here. The deny and file tests build
 * scopes of their own, the latter inside a scratch home folder with symlinks.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "config/app_config.hpp"
#include "shell/capability.hpp"

using namespace vantor;
using namespace vantor::shell;
namespace fs = std::filesystem;

// Permission hangs on the pair of command and window label: set_position passes for "overlay" but
// not for "main". The command is compared exactly, so "plugin:window|show " with a trailing space
// is refused. The total of 140 makes an added or dropped command show up even when no row names
// it.
TEST(Capability, HoldsTheAllowedPluginCommandsForTheSixWindows) {
  auto cap = config::capability(config::build_settings());
  EXPECT_EQ(cap.commands.size(), 140u);
  const struct {
    const char* key;
    const char* label;
    bool allowed;
  } cases[] = {
      {"plugin:window|set_position", "overlay", true},
      {"plugin:window|set_position", "widget", true},
      {"plugin:window|set_position", "main", false},
      {"plugin:window|set_position", "tray", false},
      {"plugin:window|hide", "privacy-reminder-toast", true},
      {"plugin:window|show", "vaxo-chat", true},
      {"plugin:window|show", "some-other-window", false},
      {"plugin:window|close", "main", false},
      {"plugin:window|set_always_on_top", "main", false},
      {"plugin:window|set_skip_taskbar", "widget", false},
      {"plugin:fs|read_file", "main", false},
      {"plugin:fs|write_text_file", "main", true},
      {"plugin:shell|execute", "main", false},
      {"plugin:shell|spawn", "main", false},
      {"plugin:log|log", "main", false},
      {"plugin:positioner|move_window", "main", false},
      {"plugin:webview|create_webview_window", "main", false},
      {"plugin:ios-recorder|start", "main", false},
      {"plugin:updater|check", "tray", true},
      {"plugin:opener|open_url", "main", true},
      {"plugin:window|show ", "main", false},
  };
  for (const auto& c : cases) {
    auto st = cap.check(c.key, c.label);
    EXPECT_EQ(st.ok(), c.allowed) << c.key << " " << c.label;
    if (!c.allowed) {
      // A refusal names the command but not the window, and reads the same for an unknown label as
      // for a known one without the right.
      EXPECT_EQ(st.code(), std::string(c.key) + " not allowed by ACL");
    }
  }
}

TEST(Capability, UrlScopeMatchesPartsNotText) {
  auto scope = config::open_url_scope(config::build_settings());
  const struct {
    const char* url;
    bool allowed;
  } cases[] = {
      {"https://t.me/some_therapist", true},
      {"HTTPS://T.ME/Some", true},
      {"https://wa.me/79990001122", true},
      {"https://app.vantor-cloud.app/auth/v1/authorize?provider=x", true},
      {"https://a.b.vantor-cloud.app/feed.ics", true},
      {"webcal://feeds.vantor-cloud.app/cal.ics", true},
      {"https://us02web.zoom.us/j/123", true},
      {"https://zoom.us/j/123", true},
      {"http://vantor.app/pricing", true},
      {"https://vantor.app", true},
      {"https://meet.google.com/abc-defg-hij", true},
      {"https://t.me.", true},
      // Spoofing: userinfo, look-alike hosts, the allowed host in the query or fragment.
      {"https://t.me@evil.com/", false},
      {"https://user:pw@t.me/x", false},
      {"https://t.me%40evil.com/x", false},
      {"https://t.me\\@evil.com/", false},
      {"https://t.me.evil.com/x", false},
      {"https://evilt.me/x", false},
      {"https://vantor-cloud.app.evil.com/", false},
      {"https://xvantor-cloud.app/", false},
      {"https://vantor-cloud.app/", false},  // the domain itself is not one of its hosts
      {"https://evil.com/?next=https://t.me/", false},
      {"https://evil.com/#https://t.me/", false},
      {"https://evil.com/https://t.me/", false},
      // Schemes and ports the scope does not name.
      {"http://t.me/x", false},
      {"webcal://t.me/x", false},
      {"https://t.me:8443/x", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"https://t.me/\nhttps://evil.com", false},
      {"https:///t.me", false},
      {"https://example.com/", false},
  };
  for (const auto& c : cases) EXPECT_EQ(url_scope_allows(scope, c.url), c.allowed) << c.url;
}

TEST(Capability, DenyListWins) {
  Scope s;
  s.allow = Json::array({{{"url", "https://*.example.org/*"}}});
  // The admin address matches both patterns, so only the precedence of deny over allow can refuse
  // it.
  s.deny = Json::array({{{"url", "https://admin.example.org/*"}}});
  EXPECT_TRUE(url_scope_allows(s, "https://www.example.org/a"));
  EXPECT_FALSE(url_scope_allows(s, "https://admin.example.org/a"));
}

namespace {

// A throwaway home folder with the scope and context that file_scope_resolve needs. It is removed
// with the object, also when an assertion ends the test early.
struct Home {
  fs::path root;
  FileScopeContext ctx;
  Scope scope;
  Home() {
    char tmpl[] = "/tmp/vantor-scope-XXXXXX";
    root = mkdtemp(tmpl);
    // These folders have to exist before the symlinks below, and before fs::canonical is asked
    // about Documents.
    for (auto d : {"Documents", "Downloads", "Desktop", ".local/share/com.vantor.desktop/logs",
                   ".config/com.vantor.desktop", ".cache/com.vantor.desktop", "elsewhere"})
      fs::create_directories(root / d);
    // Values for the $HOME, $DOCUMENT, $DOWNLOAD and $DESKTOP names in the scope patterns.
    ctx.variables = {{"HOME", root},
                     {"DOCUMENT", root / "Documents"},
                     {"DOWNLOAD", root / "Downloads"},
                     {"DESKTOP", root / "Desktop"}};
    ctx.own_folders = {root / ".local/share/com.vantor.desktop",
                       root / ".config/com.vantor.desktop", root / ".cache/com.vantor.desktop"};
    scope.allow = Json::array({{{"path", "$HOME/**"}},
                               {{"path", "$DOWNLOAD/**"}},
                               {{"path", "$DESKTOP/**"}},
                               {{"path", "$DOCUMENT/**"}}});
    // One link into the program's own data, one out of home and one between two allowed folders.
    // The path as written looks allowed in all three cases, so only the resolved target tells them
    // apart.
    fs::create_symlink(root / ".local/share/com.vantor.desktop", root / "Documents/data-link");
    fs::create_symlink("/etc", root / "Documents/etc-link");
    fs::create_symlink(root / "Documents", root / "Desktop/docs-link");
  }
  // remove_all deletes a symlink itself and doesn't follow it, so /etc is untouched.
  ~Home() { fs::remove_all(root); }
};

}  // namespace

TEST(Capability, FileScopeAfterCanonicalising) {
  Home h;
  // Files named here aren't created, and neither is Downloads/new, so a path whose last parts
  // don't exist yet must still resolve.
  const struct {
    std::string path;
    bool allowed;
  } cases[] = {
      {"Documents/export.pdf", true},
      {"Downloads/new/deeper/file.txt", true},
      {"Desktop/docs-link/through-a-link.pdf", true},  // lands in Documents
      {"elsewhere/notes.txt", true},                   // anywhere below home
      {"Documents/../.local/share/com.vantor.desktop/settings.json", false},
      {"Documents/../Documents/x.pdf", false},  // ".." is refused outright
      {".local/share/com.vantor.desktop/drafts.json", false},
      {".local/share/com.vantor.desktop/logs/capture.log", false},
      {".config/com.vantor.desktop/x", false},
      {".cache/com.vantor.desktop/x", false},
      {"Documents/data-link/drafts.json", false},  // a symlink into our own data
      {"Documents/etc-link/passwd", false},        // a symlink out of the scope
      {"", false},                                 // home itself is not below home
  };
  for (const auto& c : cases) {
    // Joining an empty path would add a trailing slash, so the home row passes the root as it is.
    fs::path p = c.path.empty() ? h.root : h.root / c.path;
    auto r = file_scope_resolve(h.scope, h.ctx, p);
    EXPECT_EQ(r.ok(), c.allowed) << c.path;
  }
  EXPECT_FALSE(file_scope_resolve(h.scope, h.ctx, "Documents/x.pdf").ok());  // relative
  EXPECT_FALSE(file_scope_resolve(h.scope, h.ctx, "/etc/passwd").ok());
  auto through = file_scope_resolve(h.scope, h.ctx, h.root / "Desktop/docs-link/a.pdf");
  ASSERT_TRUE(through.ok());
  // The caller gets the resolved path, not the one it asked for. fs::canonical needs an existing
  // path, so it is applied to the folder and the missing a.pdf is appended; this also holds if the
  // temporary folder is itself reached through a link.
  EXPECT_EQ(*through, fs::canonical(h.root / "Documents") / "a.pdf");
}

TEST(Configuration, ContextHoldsIdentityMainWindowPluginsAndIcon) {
  auto c = config::generate_context();
  EXPECT_EQ(c.identifier, "com.vantor.desktop");
  EXPECT_EQ(c.product_name, "Vantor");
  EXPECT_EQ(c.version, "0.39.0");
  ASSERT_EQ(c.windows.size(), 1u);
  const WindowOptions& m = c.windows[0];
  EXPECT_EQ(m.label, "main");
  EXPECT_EQ(m.url, "/");
  EXPECT_EQ(m.title, "Vantor");
  EXPECT_EQ(m.size, (Size{1180, 760}));
  ASSERT_TRUE(m.min_size.has_value());
  EXPECT_EQ(*m.min_size, (Size{640, 640}));
  // The main window starts hidden, so something has to show it later.
  EXPECT_FALSE(m.visible);
  EXPECT_TRUE(m.resizable && m.decorations && m.focus);
  EXPECT_FALSE(m.center || m.transparent || m.always_on_top || m.skip_taskbar);
  EXPECT_EQ(c.deep_link_schemes, std::vector<std::string>{"vantor"});
  // The scheme is held twice, in deep_link_schemes and in the plugin's own configuration, and the
  // two have to agree.
  EXPECT_EQ(c.plugins["deep-link"]["desktop"]["schemes"], Json::array({"vantor"}));
  std::string endpoint = c.plugins["updater"]["endpoints"][0];
  // rfind with position 0 can only match at the start, which makes it a prefix test.
  EXPECT_EQ(endpoint.rfind("https://", 0), 0u);
  EXPECT_NE(endpoint.find("/storage/v1/object/public/app-releases/latest.json"), std::string::npos);
  EXPECT_EQ(c.sidecar.filename(), "vantor-capture");
  EXPECT_EQ(c.default_icon.width, 32u);
  // 32 x 32 pixels with four values each make 4096.
  EXPECT_EQ(c.default_icon.pixels.size(), 4096u);
}
