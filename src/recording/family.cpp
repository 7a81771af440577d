#include "recording/family.hpp"

namespace vantor::recording {
namespace {

constexpr std::string_view kPrefix = "recording-";

// Length of the valid UTF-8 sequence at s[i], or 0 when it is not one.
size_t utf8_sequence(std::string_view s, size_t i) {
  auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = b(i);
  if (c < 0x80) return 1;
  size_t n;
  unsigned lo = 0x80, hi = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;  // no surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  if (b(i + 1) < lo || b(i + 1) > hi) return 0;
  for (size_t k = 2; k < n; ++k)
    if (b(i + k) < 0x80 || b(i + k) > 0xBF) return 0;
  return n;
}

}  // namespace

std::optional<std::string_view> file_name_of(std::string_view path) {
  while (!path.empty() && path.back() == '/') {
    // A trailing separator still names the component before it, as "a/b/" names "b".
    path.remove_suffix(1);
  }
  if (path.empty()) return std::nullopt;
  auto slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  return name;
}

bool is_valid_utf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    size_t n = utf8_sequence(bytes, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string utf8_lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    size_t n = utf8_sequence(bytes, i);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      out.append(bytes.substr(i, n));
      i += n;
    }
  }
  return out;
}

std::optional<std::string> recording_family(std::string_view path) {
  auto name = file_name_of(path);
  if (!name || !is_valid_utf8(*name)) return std::nullopt;
  if (name->substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
  size_t end = kPrefix.size();
  while (end < name->size() && (*name)[end] >= '0' && (*name)[end] <= '9') ++end;
  if (end == kPrefix.size()) return std::nullopt;
  return std::string(name->substr(0, end));
}

Result<std::string> recording_family_for_path(std::string_view path) {
  auto family = recording_family(path);
  if (!family) return error("recording_not_found");
  return *family;
}

bool name_in_family(std::string_view name, std::string_view family) {
  if (name.substr(0, family.size()) != family) return false;
  if (name.size() == family.size()) return true;
  char next = name[family.size()];
  return next == '-' || next == '.';
}

}  // namespace vantor::recording
