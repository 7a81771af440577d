/*
 * Lists the importable audio of a recordings folder and turns the list into JSON. scan_zoom_root
 * puts the root's own files in a first group and then makes one group for each direct sub-folder,
 * calling list_audio_files once for the folder and once for its "Audio Record". Folders are walked
 * through for_each_entry, so one that cannot be read shortens the answer instead of failing it,
 * and a group without files is left out.
 */
#include "core/text.hpp"
#include "zoom_import/zoom_scan.hpp"

#include <system_error>

#include "recording/family.hpp"
#include "zoom_import/audio_ext.hpp"

namespace vantor::zoom_import {
namespace fs = std::filesystem;
namespace {

std::string text_of(const fs::path& p) {
  return text::utf8_lossy(p.string());
}

// The last named component ("" for "/").
std::string last_component(const fs::path& p) {
  std::string last;
  // Passing over empty parts makes "/a/Zoom/" give "Zoom", where filename() would be empty.
  for (const auto& part : p)
    if (!part.empty() && part != "/") last = part.string();
  return text::utf8_lossy(last);
}

// Entries of a folder in listing order; entries that cannot be examined are skipped.
template <class F>
void for_each_entry(const fs::path& dir, F&& f) {
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) return;
  // A range-based loop would throw when a step fails; increment with an error code ends the
  // listing and keeps what was already handed to f.
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) return;
    std::error_code st_ec;
    // Describes a link itself and not its target, which the callers' file type tests rely on.
    fs::file_status st = it->symlink_status(st_ec);
    if (st_ec) continue;
    f(*it, st);
  }
}

}  // namespace

void list_audio_files(const fs::path& dir, const std::string& prefix,
                      std::vector<ZoomAudioFile>& files) {
  for_each_entry(dir, [&](const fs::directory_entry& entry, fs::file_status st) {
    if (!fs::is_regular_file(st)) return;  // folders, links and special files
    if (!is_importable_audio_ext(entry.path())) return;
    std::error_code ec;
    uint64_t size = entry.file_size(ec);
    if (ec) return;
    files.push_back({prefix + text_of(entry.path().filename()), size});
  });
}

ZoomScanResult scan_zoom_root(const fs::path& root) {
  ZoomScanResult result;
  std::error_code ec;
  fs::path resolved = fs::canonical(root, ec);
  result.root = ec ? root : resolved;
  const fs::path& base = result.root;

  std::vector<ZoomAudioFile> own;
  list_audio_files(base, "", own);
  list_audio_files(base / kAudioRecordFolder, std::string(kAudioRecordFolder) + "/", own);
  if (!own.empty()) result.folders.push_back({last_component(base), std::move(own)});

  for_each_entry(base, [&](const fs::directory_entry& entry, fs::file_status st) {
    if (!fs::is_directory(st)) return;  // symlink_status: a link to a folder is no folder
    std::string name = text_of(entry.path().filename());
    // Already listed with the root's own files above; without this it would show up again as a
    // separate group.
    if (name == kAudioRecordFolder) return;
    std::vector<ZoomAudioFile> files;
    list_audio_files(entry.path(), name + "/", files);
    list_audio_files(entry.path() / kAudioRecordFolder, name + "/" + kAudioRecordFolder + "/",
                     files);
    if (!files.empty()) result.folders.push_back({std::move(name), std::move(files)});
  });
  return result;
}

shell::Json scan_result_json(const ZoomScanResult& result) {
  shell::Json folders = shell::Json::array();
  for (const auto& folder : result.folders) {
    shell::Json files = shell::Json::array();
    for (const auto& file : folder.files) {
      shell::Json f = shell::Json::object();
      f["rel"] = file.rel;
      // "Call/Audio Record/a.m4a" gets the name "a.m4a"; a file directly in the root has no slash
      // and keeps its whole rel.
      auto slash = file.rel.rfind('/');
      f["name"] = slash == std::string::npos ? file.rel : file.rel.substr(slash + 1);
      f["size"] = file.size;
      files.push_back(std::move(f));
    }
    shell::Json entry = shell::Json::object();
    entry["name"] = folder.name;
    entry["files"] = std::move(files);
    folders.push_back(std::move(entry));
  }
  shell::Json out = shell::Json::object();
  out["root"] = text_of(result.root);
  out["folders"] = std::move(folders);
  return out;
}

}  // namespace vantor::zoom_import
