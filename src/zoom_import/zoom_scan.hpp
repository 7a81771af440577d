// Listing the audio files of a Zoom recordings folder: the root and its "Audio Record", and each
// first-level sub-folder and its "Audio Record". Nothing deeper, no links, no file opened.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/types.hpp"

namespace vantor::zoom_import {

inline constexpr const char* kAudioRecordFolder = "Audio Record";

struct ZoomAudioFile {
  std::string rel;  // relative to the root, components joined by "/"
  uint64_t size = 0;
};

struct ZoomFolder {
  std::string name;
  std::vector<ZoomAudioFile> files;
};

struct ZoomScanResult {
  std::filesystem::path root;
  std::vector<ZoomFolder> folders;
};

// Appends the audio files directly in `dir` as prefix + name; a folder that cannot be listed
// adds nothing.
void list_audio_files(const std::filesystem::path& dir, const std::string& prefix,
                      std::vector<ZoomAudioFile>& files);

// Never fails: what cannot be listed is left out, and a root that cannot be resolved is used as
// given.
ZoomScanResult scan_zoom_root(const std::filesystem::path& root);

// {"root", "folders": [{"name", "files": [{"rel", "name", "size"}]}]}
shell::Json scan_result_json(const ZoomScanResult& result);

}  // namespace vantor::zoom_import
