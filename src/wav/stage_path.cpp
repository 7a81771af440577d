/*
 * Derives output paths by string work alone, without touching the file system. split cuts a path
 * into folder and name, path_parent and path_stem supply defaults for empty parts, and
 * stage_output_path joins them: "/a/b.c.wav" with "-x.wav" gives "/a/b.c-x.wav".
 */
#include "wav/stage_path.hpp"

#include <cstdint>

#include "core/text.hpp"

namespace vantor::wav {
namespace {

struct Split {
  std::string parent;  // empty when the path has no folder part
  std::string name;    // empty when the path has no file name
};

Split split(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  size_t slash = p.rfind('/');
  Split s;
  if (slash == std::string::npos) {
    s.name = p;
  } else {
    s.parent = slash == 0 ? "/" : p.substr(0, slash);
    s.name = p.substr(slash + 1);
  }
  // "/a/.." names a folder, so it has no file name and its stem becomes "recording".
  if (s.name == "." || s.name == ".." || s.name == "/") s.name.clear();
  return s;
}

}  // namespace

std::string path_parent(const std::string& path) {
  Split s = split(path);
  return s.parent.empty() ? "." : s.parent;
}

std::string path_stem(const std::string& path) {
  Split s = split(path);
  std::string stem = s.name;
  size_t dot = stem.rfind('.');
  // A leading dot starts no extension: ".wav" stays whole.
  if (dot != std::string::npos && dot > 0) stem.resize(dot);
  if (stem.empty() || !text::is_valid_utf8(stem)) return "recording";
  return stem;
}

std::string stage_output_path(const std::string& input, const std::string& suffix) {
  std::string parent = path_parent(input);
  // path_parent never returns an empty string, so back() is valid; the root already ends in a
  // slash.
  if (parent.back() != '/') parent += '/';
  return parent + path_stem(input) + suffix;
}

}  // namespace vantor::wav
