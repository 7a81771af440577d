/*
 * Assembles the settings the application shell starts with: identity, main window, plugins,
 * permissions, helper program, pages and icon. Host names and the updater key come from build-time
 * macros through one shared object, which the capability also uses, so the two cannot disagree.
 * The icon is drawn in code and the helper is looked up beside the running executable.
 */
#include "config/app_config.hpp"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace vantor::config {
namespace {

std::filesystem::path executable_dir() {
  char buf[PATH_MAX];
  // readlink adds no terminator, so one byte is kept free for it. On failure the empty result
  // leaves the helper's path as a bare file name.
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  buf[n] = '\0';
  return std::filesystem::path(buf).parent_path();
}

// 32 x 32 RGBA: a rounded square in the product's colour with a light "V".
shell::Rgba default_icon() {
  shell::Rgba icon{32, 32, std::vector<uint8_t>(32 * 32 * 4, 0)};
  auto inside_square = [](int x, int y) {
    // Distance to the inner box 6..25, which is 0 inside it; a limit of 6 rounds the corners.
    // Pixel (2,2) has 16 + 16 = 32 and is in, (0,0) has 72 and stays transparent.
    int dx = std::max({6 - x, x - 25, 0}), dy = std::max({6 - y, y - 25, 0});
    return dx * dx + dy * dy <= 36;
  };
  auto on_v = [](int x, int y) {
    if (y < 9 || y > 23) return false;
    double t = (y - 9) / 14.0;  // 0 at the top, 1 at the point
    // The strokes are centred on x = 8 and 23 at the top and meet at 15.5 at the bottom.
    double left = 8 + 7.5 * t, right = 23 - 7.5 * t;
    return std::abs(x - left) < 2.2 || std::abs(x - right) < 2.2;
  };
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      uint8_t* p = &icon.pixels[(static_cast<size_t>(y) * 32 + x) * 4];
      if (!inside_square(x, y)) continue;
      bool v = on_v(x, y);
      p[0] = v ? 0xF6 : 0x3B;
      p[1] = v ? 0xF5 : 0x5B;
      p[2] = v ? 0xF2 : 0xDB;
      p[3] = 0xFF;
    }
  }
  return icon;
}

}  // namespace

const BuildSettings& build_settings() {
  // The values are matched to the fields by position, and all are strings, so a swapped pair would
  // still compile.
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
  // The therapist's public site, previewed inside the main window.
  c.frame_origins = {"https://" + b.web_host};
  c.sidecar = executable_dir() / "vantor-capture";
  c.assets = assets;
  c.default_icon = default_icon();
  return c;
}

}  // namespace vantor::config
