// A private folder under /tmp for one test, removed with everything in it afterwards, and the
// whole-file reads and writes tests make in it.
#pragma once

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace vantor::testing {

// Removes a folder tree without throwing. Helper processes a test leaves behind (a web engine's
// storage process, a killed program's last writer) may still add or drop files for a moment, so
// the removal is tried again a few times.
inline void remove_tree(const std::filesystem::path& root) {
  if (root.empty()) return;
  for (int i = 0; i < 100; ++i) {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    if (!std::filesystem::exists(root, ec)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

struct TempDir {
  std::filesystem::path path;
  explicit TempDir(const std::string& prefix = "vantor") {
    std::string tmpl = "/tmp/" + prefix + "-XXXXXX";
    if (const char* made = ::mkdtemp(tmpl.data())) path = made;
  }
  ~TempDir() { remove_tree(path); }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
};

inline std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void write_file(const std::filesystem::path& p, const std::string& bytes) {
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace vantor::testing
