/*
 * Derives a recording's family from a file name and tests names against it. Paths are first cut to
 * their last component, so folder names never count.
 */
#include "recording/family.hpp"

#include "core/text.hpp"

namespace vantor::recording {
namespace {

constexpr std::string_view kPrefix = "recording-";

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

std::optional<std::string> recording_family(std::string_view path) {
  auto name = file_name_of(path);
  if (!name || !text::is_valid_utf8(*name)) return std::nullopt;
  // For a name shorter than the prefix, substr returns what there is and the comparison fails.
  if (name->substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
  size_t end = kPrefix.size();
  while (end < name->size() && (*name)[end] >= '0' && (*name)[end] <= '9') ++end;
  // At least one digit is required, so "recording-.wav" has no family, while
  // "recording-12-mix.wav" gives "recording-12".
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
  // The character after the family decides: "recording-12" takes "recording-12.wav" but not
  // "recording-123.wav", which belongs to another recording.
  char next = name[family.size()];
  return next == '-' || next == '.';
}

}  // namespace vantor::recording
