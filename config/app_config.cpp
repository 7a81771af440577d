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

shell::AppConfig generate_context() {
  shell::AppConfig c;
  c.identifier = "com.vantor.desktop";
  c.product_name = "Vantor";
  c.version = "0.1.0";
  shell::WindowOptions main;
  main.label = "main";
  main.url = "/";
  main.title = "Vantor";
  main.size = {1280, 800};
  main.min_size = shell::Size{960, 640};
  main.center = true;
  main.visible = false;  // revealed once after the page loads or 3 s
  c.windows.push_back(main);
  c.deep_link_schemes = {"vantor"};
  c.sidecar = executable_dir() / "vantor-capture";
  return c;
}

}  // namespace vantor::config
