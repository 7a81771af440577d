#include "recording/family.hpp"

#include <filesystem>

namespace vantor::recording {

std::optional<std::string> recording_family(std::string_view path) {
  std::filesystem::path p{std::string(path)};
  auto name = p.filename().string();
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  constexpr std::string_view prefix = "recording-";
  if (name.rfind(prefix, 0) != 0) return std::nullopt;
  size_t i = prefix.size();
  while (i < name.size() && name[i] >= '0' && name[i] <= '9') ++i;
  if (i == prefix.size()) return std::nullopt;
  return name.substr(0, i);
}

}  // namespace vantor::recording
