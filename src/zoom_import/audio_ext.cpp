/*
 * Decides by file name alone whether audio can be imported; the content is not opened.
 */
#include "core/text.hpp"
#include "zoom_import/audio_ext.hpp"

#include "recording/family.hpp"

namespace vantor::zoom_import {

std::optional<std::string_view> name_extension(std::string_view name) {
  if (name == "..") return std::nullopt;
  auto dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  return name.substr(dot + 1);
}

bool is_importable_audio_ext(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  auto ext = name_extension(name);
  if (!ext || !text::is_valid_utf8(*ext)) return false;
  std::string folded(*ext);
  // Folds only ASCII letters, independent of locale: "MP3" becomes "mp3" and matches, while an
  // empty extension matches nothing.
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return folded == "m4a" || folded == "mp3" || folded == "wav";
}

}  // namespace vantor::zoom_import
