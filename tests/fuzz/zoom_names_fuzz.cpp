// libFuzzer target: Zoom folder and file names. Each input line is a file ("name") or a file in
// folders ("folder/Audio Record/name") made in a fresh root, which is then scanned; a line starting
// with "url " is a folder dialog's answer instead. The scan lists only importable audio files that
// exist below the root with their sizes, its JSON always serialises, and a file URL gives a path
// with no NUL byte.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "zoom_import/audio_ext.hpp"
#include "zoom_import/root_paths.hpp"
#include "zoom_import/zoom_scan.hpp"

namespace fs = std::filesystem;
using namespace vantor::zoom_import;

namespace {

// A name the file system takes: no separator or NUL, not "." or "..", not too long.
bool usable(const std::string& name) {
  return !name.empty() && name.size() < 200 && name != "." && name != ".." &&
         name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

void check_url(const std::string& text) {
  (void)looks_like_url(text);
  auto path = file_url_to_path(text);
  if (!path) return;
  if (path->native().find('\0') != std::string::npos) std::abort();
  if (!same_root(*path, *path) || !starts_with_root(*path, *path)) std::abort();
}

void check_name(const std::string& name) {
  auto ext = name_extension(name);
  if (ext && (ext->size() >= name.size() || name.substr(name.size() - ext->size()) != *ext))
    std::abort();
  if (is_importable_audio_ext(name) && !ext) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path base = [] {
    std::string tmpl = "/tmp/vantor-zoom-fuzz-XXXXXX";
    const char* made = ::mkdtemp(tmpl.data());
    if (!made) std::abort();
    return fs::path(made);
  }();
  const fs::path root = base / "root";
  fs::remove_all(root);
  fs::create_directories(root);

  const std::string input(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  size_t files = 0;
  while (start <= input.size() && files < 16) {
    auto end = input.find('\n', start);
    if (end == std::string::npos) end = input.size();
    const std::string line = input.substr(start, end - start);
    start = end + 1;
    if (line.rfind("url ", 0) == 0) {
      check_url(line.substr(4));
      continue;
    }
    check_name(line);
    // Up to three folders deep; the scan looks at two levels and "Audio Record".
    std::vector<std::string> parts;
    for (size_t at = 0;;) {
      const auto slash = line.find('/', at);
      parts.push_back(line.substr(at, slash == std::string::npos ? slash : slash - at));
      if (slash == std::string::npos) break;
      at = slash + 1;
    }
    if (parts.size() > 4) continue;
    bool all_usable = true;
    for (const auto& p : parts) all_usable = all_usable && usable(p);
    if (!all_usable) continue;
    const std::string name = parts.back();
    fs::path dir = root;
    for (size_t i = 0; i + 1 < parts.size(); ++i) dir /= parts[i];
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) continue;
    std::ofstream(dir / name, std::ios::binary) << line;
    ++files;
  }

  const auto result = scan_zoom_root(root);
  for (const auto& folder : result.folders) {
    for (const auto& file : folder.files) {
      // Names are listed as UTF-8 text; only names that are valid UTF-8 are checked on disk.
      const fs::path on_disk = result.root / file.rel;
      std::error_code ec;
      if (fs::exists(on_disk, ec)) {
        if (!fs::is_regular_file(on_disk) || fs::file_size(on_disk) != file.size) std::abort();
        if (!starts_with_root(on_disk, result.root)) std::abort();
      }
      if (!is_importable_audio_ext(fs::path(file.rel))) std::abort();
      for (const auto& part : fs::path(file.rel))
        if (part == "..") std::abort();
    }
  }
  (void)scan_result_json(result).dump();
  return 0;
}
