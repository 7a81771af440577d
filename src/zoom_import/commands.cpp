/*
 * Carries out the import and Zoom commands by checking arguments, calling the file functions and
 * wrapping the outcome in a reply. An import runs as begin, then chunks, then finish or abort.
 * These calls share no state in memory: the handle text that begin answers is resolved again into
 * the same two paths each time. Scan and read share the ZoomRoots list kept in the app's states,
 * where a scan stores its root and read refuses a root that is not stored.
 */
#include "zoom_import/commands.hpp"

#include <exception>

#include "drafts/client_arg.hpp"
#include "drafts/store.hpp"
#include "postpass/durations.hpp"
#include "shell/app.hpp"
#include "zoom_import/audio_import.hpp"
#include "zoom_import/import_handle.hpp"
#include "zoom_import/root_paths.hpp"
#include "zoom_import/zoom_read.hpp"
#include "zoom_import/zoom_roots.hpp"
#include "zoom_import/zoom_scan.hpp"

namespace vantor::zoom_import {
namespace fs = std::filesystem;
namespace {

shell::Reply null_reply() {
  return shell::Reply{shell::Json(nullptr)};
}

// Runs a step that must not take the command down; an escaping failure becomes `code`.
template <class F>
auto guarded(const char* code, F&& f) -> decltype(f()) {
  try {
    // An error that f returns by itself passes through with its own code; only a throw is turned
    // into `code`.
    return f();
  } catch (...) {
    return error(code);
  }
}

// Adds the root unless the same path is stored; "zoom_roots_poisoned" once broken.
Status remember_root(ZoomRoots& roots, const fs::path& root) {
  if (roots.broken) return error("zoom_roots_poisoned");
  try {
    roots.with([&](std::vector<fs::path>& list) {
      for (const auto& known : list)
        if (same_root(known, root)) return;
      list.push_back(root);
    });
  } catch (...) {
    // Set here so that later scans and reads are refused as well, since the throw may have come
    // while the list was being changed.
    roots.broken = true;
    return error("zoom_roots_poisoned");
  }
  return {};
}

// Compares the text as given, without resolving it, so the caller has to send back the root that
// the scan answered.
Status check_root_scanned(ZoomRoots& roots, const fs::path& root) {
  if (roots.broken) return error("zoom_roots_poisoned");
  bool known = roots.with([&](const std::vector<fs::path>& list) {
    for (const auto& r : list)
      if (same_root(r, root)) return true;
    return false;
  });
  if (!known) return error("zoom_root_not_scanned");
  return {};
}

// Accepts tab and 0x20 to 0x7e. Empty text passes here and is refused later by
// resolve_import_handle.
bool is_header_text(const std::string& value) {
  for (char ch : value) {
    auto c = static_cast<unsigned char>(ch);
    if (c != '\t' && (c < 0x20 || c > 0x7e)) return false;
  }
  return true;
}

// The folder the dialog answered, or "zoom_pick_failed"; nothing when the user cancelled.
Result<std::optional<fs::path>> pick_root(shell::App& app) {
  auto picked = guarded("zoom_pick_failed", [&] { return app.pick_folder(""); });
  if (!picked) return error("zoom_pick_failed");
  if (!picked.value()) return std::optional<fs::path>{};
  const std::string text = picked.value()->string();
  if (!looks_like_url(text)) return std::optional<fs::path>{*picked.value()};
  auto path = file_url_to_path(text);
  if (!path) return error("zoom_pick_failed");
  return std::optional<fs::path>{*path};
}

}  // namespace

Result<shell::Reply> cmd_persist_imported_audio_begin(shell::CommandCall& call) {
  const std::string ext = call.args.str("ext");
  // Checked before anything is reserved, so an unsupported extension leaves no files behind.
  if (!is_import_ext(ext)) return error("unsupported_ext");
  auto folder = import_folder(call.app.paths());
  if (!folder) return folder.error();
  auto handle = reserve_import_file(*folder, ext, *call.app.clock());
  if (!handle) return handle.error();
  return shell::Reply{shell::Json(*handle)};
}

// The body is raw audio, so the handle travels in a header. Chunks carry no offset or number and
// are appended as they come, so the caller must send them in order.
Result<shell::Reply> cmd_persist_imported_audio_chunk(shell::CommandCall& call) {
  const shell::Bytes* body = call.request.bytes();
  if (!body) return error("expected_raw_body");
  auto handle = call.request.header(kImportHandleHeader);
  if (!handle || !is_header_text(*handle)) return error("missing_import_handle");
  auto paths = resolve_import_handle(call.app.paths(), *handle);
  if (!paths) return paths.error();
  if (auto s = append_import_chunk(paths->streaming, body->data(), body->size()); !s)
    return s.error();
  return null_reply();
}

Result<shell::Reply> cmd_persist_imported_audio_finish(shell::CommandCall& call) {
  const std::string handle = call.args.str("handle");
  const std::string session_id = call.args.str("sessionId");
  const std::string therapist_id = call.args.str("therapistId");
  std::optional<drafts::RecordingClient> client;
  // Decoded before any file is touched: a malformed client leaves the import as it was, still open
  // to finish or abort.
  if (auto value = call.args.opt("client")) {
    auto decoded = drafts::deserialize_recording_client(*value);
    if (!decoded) return decoded.error();
    client = std::move(decoded).value();
  }
  auto paths = resolve_import_handle(call.app.paths(), handle);
  if (!paths) return paths.error();
  auto store = drafts::DraftsStore::for_app(call.app);
  auto path = finish_imported_audio(
      *paths, store, session_id, therapist_id, std::move(client),
      [](const fs::path& p) { return postpass::wav_duration_secs(p.string()); });
  if (!path) return path.error();
  return shell::Reply{shell::Json(*path)};
}

Result<shell::Reply> cmd_persist_imported_audio_abort(shell::CommandCall& call) {
  auto paths = resolve_import_handle(call.app.paths(), call.args.str("handle"));
  if (!paths) return paths.error();
  abort_import(*paths);
  return null_reply();
}

Result<shell::Reply> cmd_zoom_scan(shell::CommandCall& call) {
  shell::App& app = call.app;
  fs::path root;
  if (call.args.boolean("pick")) {
    auto picked = pick_root(app);
    if (!picked) return picked.error();
    if (!picked.value()) return null_reply();
    root = *picked.value();
  } else {
    // Without this test an empty documents path would give the relative path "Zoom", looked up
    // from the working directory.
    if (app.paths().documents().empty()) return error("unknown path");
    root = app.paths().documents() / "Zoom";
  }
  auto scanned =
      guarded("zoom_scan_failed", [&]() -> Result<ZoomScanResult> { return scan_zoom_root(root); });
  if (!scanned) return scanned.error();
  // Stores the resolved root from the scan, not the picked one, because read_zoom_range compares
  // it with canonical file paths.
  if (auto s = remember_root(app.states().get<ZoomRoots>(), scanned->root); !s) return s.error();
  return shell::Reply{scan_result_json(*scanned)};
}

Result<shell::Reply> cmd_zoom_read(shell::CommandCall& call) {
  const std::string root = call.args.str("root");
  if (auto s = check_root_scanned(call.app.states().get<ZoomRoots>(), fs::path(root)); !s)
    return s.error();
  auto bytes = guarded("zoom_read_failed", [&] {
    // The arguments are fetched inside the guard, so a throw there also becomes zoom_read_failed.
    return read_zoom_range(root, call.args.str("rel"), call.args.opt_u64("offset"),
                           call.args.opt_u64("length"));
  });
  if (!bytes) return bytes.error();
  return shell::Reply{std::move(bytes).value()};
}

}  // namespace vantor::zoom_import
