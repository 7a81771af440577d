// Check, download and install against a loopback server of the test's own.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "config/app_config.hpp"
#include "shell/headless/headless_app.hpp"
#include "shell/updater.hpp"
#include "tests/shell/minisign_signer.hpp"

using namespace vantor;
using namespace vantor::shell;
using namespace vantor::shell::testing;
namespace fs = std::filesystem;

namespace {

// Answers GET requests for fixed paths, one connection at a time.
class TinyHttp {
 public:
  explicit TinyHttp(std::map<std::string, std::string> files) : files_(std::move(files)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Zeroing the address leaves the port at 0, so the system picks a free one and getsockname
    // reads it back. That keeps parallel runs from colliding on a fixed port.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    ::listen(fd_, 8);
    // The thread starts last, once the socket listens and the port is known, so url() is usable as
    // soon as the constructor returns.
    thread_ = std::thread([this] { serve(); });
  }
  ~TinyHttp() {
    // The order matters: stop_ is set first, then shutdown wakes an accept that is blocked, and
    // only then is the thread joined. Without the wake-up the join could wait forever.
    stop_ = true;
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    thread_.join();
  }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  void set(const std::string& path, std::string body) {
    // serve reads the map on its own thread, so a test may swap a file while the server runs.
    std::lock_guard lock(mu_);
    files_[path] = std::move(body);
  }

 private:
  void serve() {
    while (!stop_) {
      int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) return;
      std::string req;
      char buf[4096];
      // One read may bring only part of the request head, so bytes are gathered until the blank
      // line. A GET has no body to wait for.
      while (req.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = ::read(c, buf, sizeof buf);
        if (n <= 0) break;
        req.append(buf, static_cast<size_t>(n));
      }
      auto sp1 = req.find(' '), sp2 = req.find(' ', sp1 + 1);
      // In "GET /pkg HTTP/1.1" the spaces are at 3 and 8, so this takes 4 characters from 4: /pkg.
      std::string path = req.substr(sp1 + 1, sp2 - sp1 - 1);
      std::string body, status = "404 Not Found";
      {
        std::lock_guard lock(mu_);
        if (auto it = files_.find(path); it != files_.end()) {
          // The body is copied under the lock and sent after it is released, so a slow client does
          // not hold up set().
          body = it->second;
          status = "200 OK";
        }
      }
      std::string resp = "HTTP/1.1 " + status +
                         "\r\nContent-Length: " + std::to_string(body.size()) +
                         "\r\nConnection: close\r\n\r\n" + body;
      size_t off = 0;
      while (off < resp.size()) {
        // write may take only part of a large response, so the loop goes on from off; an error
        // drops the rest.
        ssize_t n = ::write(c, resp.data() + off, resp.size() - off);
        if (n <= 0) break;
        off += static_cast<size_t>(n);
      }
      ::close(c);
    }
  }

  std::mutex mu_;
  std::map<std::string, std::string> files_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

Bytes package_bytes() {
  Bytes b(300000);
  // The content is fixed, so a test can build it again to sign it and gets the bytes the server
  // hands out.
  for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 13 + 1);
  return b;
}

// A program whose update endpoint is the local server. Members are destroyed in reverse order, so
// app goes before the server it may call.
struct UpdaterEnv {
  fs::path root;
  Signer release;
  TinyHttp server{{}};
  std::unique_ptr<HeadlessApp> app;

  // package_signer signs the package, while the program is configured with release's public key.
  // Any other signer passed in therefore gives a package that must be refused.
  explicit UpdaterEnv(const Signer& package_signer) {
    char tmpl[] = "/tmp/vantor-update-XXXXXX";
    root = mkdtemp(tmpl);
    Bytes pkg = package_bytes();
    server.set("/pkg", std::string(pkg.begin(), pkg.end()));
    Json manifest = {
        {"version", "0.40.0"},
        {"notes", "Fixes"},
        {"pub_date", "2026-12-01T00:00:00Z"},
        {"platforms",
         {{kUpdatePlatform,
           {{"url", server.url("/pkg")}, {"signature", b64(package_signer.sign(pkg, true))}}}}}};
    server.set("/latest.json", manifest.dump());
    app = std::make_unique<HeadlessApp>(std::vector<std::string>{"vantor"},
                                        AppPaths::at(root / "com.vantor.desktop"));
    AppConfig c = config::generate_context();
    c.plugins["updater"] = {{"endpoints", {server.url("/latest.json")}},
                            {"pubkey", b64(release.public_file())}};
    EXPECT_TRUE(app->build(std::move(c)).ok());
    EXPECT_TRUE(app->create_window(window_options("main")).ok());
    // A second window, there to show that download progress does not reach windows that did not
    // ask for it.
    EXPECT_TRUE(app->create_window(window_options("tray")).ok());
  }
  ~UpdaterEnv() {
    app->pool().wait_idle();
    fs::remove_all(root);
  }
  InvokeAnswer call(const std::string& cmd, Json args = Json::object()) {
    return app->invoke_wait("main", cmd, std::move(args));
  }
  bool any_package_kept() const {
    std::error_code ec;
    // A folder that does not exist counts as nothing kept, the same as an empty one.
    return fs::exists(root / "com.vantor.desktop/updates", ec) &&
           !fs::is_empty(root / "com.vantor.desktop/updates", ec);
  }
};

}  // namespace

TEST(UpdaterFlow, AVerifiedPackageIsKeptAndReportsItsProgress) {
  Signer unused;
  UpdaterEnv e(unused);
  // The release key signs: rebuild the manifest with it.
  Bytes pkg = package_bytes();
  Json manifest = {
      {"version", "0.40.0"},
      {"platforms",
       {{kUpdatePlatform,
         {{"url", e.server.url("/pkg")}, {"signature", b64(e.release.sign(pkg, true))}}}}}};
  // This replaces the constructor's manifest before the first check. The package at /pkg stays the
  // same; only its signature changes.
  e.server.set("/latest.json", manifest.dump());

  auto check = e.call("plugin:updater|check");
  ASSERT_FALSE(check.is_error()) << check.error;
  EXPECT_EQ(check.json["version"], "0.40.0");
  EXPECT_EQ(check.json["currentVersion"], config::kVersion);
  // The page learns before downloading that this build cannot install what it would fetch.
  EXPECT_EQ(check.json["installable"], false) << check.json.dump();
  // The download relies on the check before it, which found this version.
  auto dl = e.call("plugin:updater|download", {{"version", "0.40.0"}});
  ASSERT_FALSE(dl.is_error()) << dl.error;
  EXPECT_TRUE(e.any_package_kept());
  std::vector<std::string> kinds;
  size_t received = 0;
  for (const auto& d : e.app->delivered("main")) {
    if (d.event != "updater://download") continue;
    kinds.push_back(d.payload["event"]);
    if (d.payload["event"] == "Progress")
      received += d.payload["data"]["chunkLength"].get<size_t>();
  }
  // At least three: Started, one Progress and Finished. The number of Progress events depends on
  // how the data arrives, so it is not fixed.
  ASSERT_GE(kinds.size(), 3u);
  EXPECT_EQ(e.app->delivered("main")[0].payload["data"]["contentLength"], pkg.size());
  EXPECT_EQ(kinds.front(), "Started");
  EXPECT_EQ(kinds.back(), "Finished");
  // The chunk lengths are increments, not running totals, so together they come to 300000.
  EXPECT_EQ(received, pkg.size());
  for (const auto& d : e.app->delivered("tray"))
    ADD_FAILURE() << d.event << " " << d.payload.dump();
  // Linux builds have no package format to install into.
  EXPECT_EQ(e.call("plugin:updater|install", {{"version", "0.40.0"}}).error,
            "unsupported: plugin:updater|install is not available on this platform");
}

TEST(UpdaterFlow, APackageThatDoesNotVerifyIsNeverKeptNorInstalled) {
  Signer attacker;
  UpdaterEnv e(attacker);
  // The check succeeds because it only reads the manifest; the signature is judged once the
  // package has been downloaded.
  ASSERT_FALSE(e.call("plugin:updater|check").is_error());
  auto dl = e.call("plugin:updater|download", {{"version", "0.40.0"}});
  ASSERT_TRUE(dl.is_error());
  // Each Signer draws a random id, so the mismatch shows in the id before the signature is tried.
  EXPECT_EQ(dl.error, "signature_key_mismatch");
  EXPECT_FALSE(e.any_package_kept());
  // The verified package in the test above got as far as the platform error; here install stops
  // earlier, as nothing was verified.
  EXPECT_EQ(e.call("plugin:updater|install", {{"version", "0.40.0"}}).error, "update_not_verified");
  auto both = e.call("plugin:updater|download_and_install", {{"version", "0.40.0"}});
  EXPECT_EQ(both.error, "signature_key_mismatch");
  EXPECT_FALSE(e.any_package_kept());
}

TEST(UpdaterFlow, NoUpdateWhenTheManifestIsNotNewer) {
  Signer s;
  UpdaterEnv e(s);
  // The version equals the running one, so the answer is null and the url x is not fetched.
  Json manifest = {{"version", config::kVersion},
                   {"platforms", {{kUpdatePlatform, {{"url", "x"}, {"signature", "y"}}}}}};
  e.server.set("/latest.json", manifest.dump());
  auto check = e.call("plugin:updater|check");
  ASSERT_FALSE(check.is_error()) << check.error;
  EXPECT_TRUE(check.json.is_null());
  // A check that finds nothing newer leaves nothing to download, so the answer is the one for no
  // check.
  EXPECT_EQ(e.call("plugin:updater|download", {{"version", config::kVersion}}).error,
            "update_not_checked");
}
