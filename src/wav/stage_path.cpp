#include "wav/stage_path.hpp"

#include <cstdint>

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
  if (s.name == "." || s.name == ".." || s.name == "/") s.name.clear();
  return s;
}

}  // namespace

bool is_valid_utf8(const std::string& text) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    auto c = static_cast<uint8_t>(text[i]);
    size_t len;
    uint32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      len = 2;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + len > n) return false;
    for (size_t k = 1; k < len; ++k) {
      auto cc = static_cast<uint8_t>(text[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = cp << 6 | (cc & 0x3F);
    }
    if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
        cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      return false;
    }
    i += len;
  }
  return true;
}

std::string path_parent(const std::string& path) {
  Split s = split(path);
  return s.parent.empty() ? "." : s.parent;
}

std::string path_stem(const std::string& path) {
  Split s = split(path);
  std::string stem = s.name;
  size_t dot = stem.rfind('.');
  if (dot != std::string::npos && dot > 0) stem.resize(dot);
  if (stem.empty() || !is_valid_utf8(stem)) return "recording";
  return stem;
}

std::string stage_output_path(const std::string& input, const std::string& suffix) {
  std::string parent = path_parent(input);
  if (parent.back() != '/') parent += '/';
  return parent + path_stem(input) + suffix;
}

}  // namespace vantor::wav
