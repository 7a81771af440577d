#include "config/app_config.hpp"

#include <unistd.h>

#include <climits>

namespace vantor::config {
namespace {

std::filesystem::path executable_dir() {
  char buf[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  buf[n] = '\0';
  return std::filesystem::path(buf).parent_path();
}

}  // namespace

const BuildSettings& build_settings() {
  static const BuildSettings s{VANTOR_CLOUD_DOMAIN, VANTOR_STORAGE_HOST, VANTOR_API_HOST,
                               VANTOR_WEB_HOST,     VANTOR_BOOKING_HOST, VANTOR_UPDATER_PUBKEY};
  return s;
}

shell::AppConfig generate_context(const shell::EmbeddedAssetTable* assets) {
  const BuildSettings& b = build_settings();
  shell::AppConfig c;
  c.identifier = "com.vantor.desktop";
  c.product_name = "Vantor";
  c.version = kVersion;

  shell::WindowOptions main = shell::window_options("main");
  main.url = "/";  // "index.html", the root page
  main.title = "Vantor";
  main.size = {1180, 760};
  main.min_size = shell::Size{640, 640};
  main.visible = false;  // revealed once after the page loads or 3 s
  main.resizable = true;
  main.decorations = true;
  main.shadow = true;
  main.focus = true;
  main.center = false;
  main.transparent = false;
  c.windows.push_back(main);

  c.deep_link_schemes = {"vantor"};
  c.plugins = {
      {"deep-link", {{"desktop", {{"schemes", {"vantor"}}}}}},
      {"updater",
       {{"endpoints",
         {"https://" + b.storage_host + "/storage/v1/object/public/app-releases/latest.json"}},
        {"pubkey", b.updater_pubkey}}},
  };
  c.capability = capability(b);
  c.sidecar = executable_dir() / "vantor-capture";
  c.assets = assets;
  return c;
}

}  // namespace vantor::config
