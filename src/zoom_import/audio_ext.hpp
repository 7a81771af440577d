// Which files count as importable audio: the extensions m4a, mp3 and wav in any ASCII case.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vantor::zoom_import {

// The extension of a file name: the text after its last "."; none for "..", for a name whose
// only "." is its first character, or without a "."; "a." has the empty extension.
std::optional<std::string_view> name_extension(std::string_view name);

bool is_importable_audio_ext(const std::filesystem::path& path);

}  // namespace vantor::zoom_import
