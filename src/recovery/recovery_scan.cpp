/*
 * Brings the recordings folder and the drafts back in step after an interrupted run. One pass
 * joins leftover tracks into WAVs, deletes abandoned import files, settles the raw recordings
 * whose drafts are not ready, and purges phantom drafts last. The first three steps each list the
 * folder anew, so a WAV made by the first is seen by the third. The first and third leave families
 * of the running session alone, because their files may still be in use.
 */
#include "recovery/recovery_scan.hpp"
#include "core/text.hpp"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/log.hpp"
#include "drafts/operations.hpp"
#include "postpass/durations.hpp"
#include "postpass_job/clean_family.hpp"
#include "recording/capture_link.hpp"
#include "recording/family.hpp"
#include "recovery/finalize.hpp"

namespace vantor::recovery {
namespace {

namespace fs = std::filesystem;

// Both tails are eight characters long, and the stem is cut with this one's length for either of
// them; tails of different lengths would break that.
constexpr std::string_view kMicTail = ".mic.caf";
constexpr std::string_view kSysTail = ".sys.caf";

// The folder's UTF-8 names in listing order; nothing when it cannot be listed.
std::optional<std::vector<std::string>> list_names(const fs::path& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return std::nullopt;
  std::vector<std::string> names;
  while (dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    // Names that are not UTF-8 are passed over, so the later steps can use the rest as text in
    // logs and drafts. An empty folder gives an empty list, not nullopt.
    if (name == "." || name == ".." || !text::is_valid_utf8(name)) continue;
    names.push_back(std::move(name));
  }
  ::closedir(dir);
  return names;
}

bool ends_with(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Accepts "recording-17.wav" but not "recording-17-a.wav". The size test demands at least one
// character between head and extension; without it "recording-.wav" would pass, because all_of is
// true for an empty range.
bool is_raw_recording(std::string_view name) {
  constexpr std::string_view head = "recording-";
  if (name.size() <= head.size() + 4 || name.substr(0, head.size()) != head) return false;
  if (!ends_with(name, ".wav")) return false;
  auto digits = name.substr(head.size(), name.size() - head.size() - 4);
  return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

float duration_of(const fs::path& p) {
  return postpass::wav_duration_secs(p.string());
}

void advance_ready(shell::App& app, const std::string& family, const std::string& path) {
  auto store = drafts::DraftsStore::for_app(app);
  drafts::advance_draft(store, family, path, std::nullopt, drafts::DraftStatus::Ready, duration_of);
}

bool is_regular_file(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void finalize_leftover_tracks(shell::App& app, const fs::path& folder) {
  auto names = list_names(folder);
  if (!names) return;
  std::vector<std::string> stems;
  for (const auto& n : *names) {
    if (n.size() >= kMicTail.size() && (ends_with(n, kMicTail) || ends_with(n, kSysTail)))
      stems.push_back(n.substr(0, n.size() - kMicTail.size()));
  }
  // unique drops only neighbouring duplicates, hence the sort; the two tracks of one recording
  // then give a single stem and one helper run.
  std::sort(stems.begin(), stems.end());
  stems.erase(std::unique(stems.begin(), stems.end()), stems.end());

  std::vector<fs::path> outputs;
  for (const auto& stem : stems) {
    fs::path out = folder / (stem + ".wav");
    auto family = recording::recording_family(out.string());
    // The tracks of a recording this process is making are still being written.
    if (family && recording::is_session_family(app, *family)) continue;
    const std::string shown = family.value_or("unknown");
    struct stat st {};
    // While tracks remain, a WAV beside them is taken as stale and removed, so that the helper
    // builds it again. A stem without a family keeps its file and is passed over in the second
    // loop.
    if (family && ::stat(out.c_str(), &st) == 0) {
      (void)::unlink(out.c_str());
      log::info(log::kCapture,
                "recovery family=" + shown + " action=reinterleave reason=stale_output_with_temps");
    } else {
      log::info(log::kCapture, "recovery family=" + shown + " action=interleave reason=temps_only");
    }
    outputs.push_back(std::move(out));
  }
  for (const auto& out : outputs) {
    auto family = recording::recording_family(out.string());
    if (!family) continue;
    (void)finalize_family(app, *family, out);
  }
}

void drop_abandoned_imports(const fs::path& folder) {
  auto names = list_names(folder);
  if (!names) return;
  for (const auto& n : *names) {
    if (n.rfind("recording-", 0) != 0 || !ends_with(n, ".tmp") || n.size() - 4 < 10) continue;
    log::info(log::kCapture, "recovery action=drop_abandoned_import");
    (void)::unlink((folder / n).c_str());
    // "recording-17.m4a.tmp" points to "recording-17.m4a". That file goes too when it is zero
    // bytes long; one with content stays.
    const fs::path target = folder / n.substr(0, n.size() - 4);
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && st.st_size == 0) (void)::unlink(target.c_str());
  }
}

void rerun_postpass(shell::App& app, const std::string& family, const fs::path& raw,
                    const std::string& raw_text) {
  auto store = drafts::DraftsStore::for_app(app);
  // Without an attempt number there is no rerun, and the raw file becomes the draft's ready
  // result.
  auto attempt = drafts::note_postpass_rerun(store, family);
  if (!attempt) {
    advance_ready(app, family, raw_text);
    return;
  }
  log::info(log::kCapture, "recovery family=" + family +
                               " action=rerun_postpass attempt=" + std::to_string(*attempt));
  const auto name = raw.filename().string();
  // Cleaning has to come before the spawn below, or it could remove what the new post-pass writes.
  auto cleaned = recording::recording_family_for_path(raw_text);
  if (raw.has_parent_path() && text::is_valid_utf8(name) && cleaned)
    postpass_job::clean_family_artifacts(raw.parent_path(), cleaned.value(), {name});
  recording::capture_link(app).hooks.spawn_postpass(app, raw_text, std::nullopt);
}

void settle_raw_recordings(shell::App& app, const fs::path& folder) {
  auto names = list_names(folder);
  if (!names) return;
  // With the flag off, a draft in Processing is not rerun but falls through to the last call of
  // the loop and becomes ready on the raw file.
  const bool rerun_allowed = recording::capture_link(app).hooks.perf_flag("vantor-perf-postpass");
  for (const auto& n : *names) {
    if (!is_raw_recording(n)) continue;
    const std::string family = n.substr(0, n.size() - 4);
    // A post-pass of this process may be running on it: that one is not interrupted.
    if (recording::is_session_family(app, family)) continue;
    const fs::path raw = folder / n;
    const std::string raw_text = text::utf8_lossy(raw.native());
    const float d = duration_of(raw);
    // A recording without duration is only logged; its file and draft stay as they are.
    if (d <= 0.0f) {
      log::info(log::kCapture,
                "recovery family=" + family + " action=skip reason=zero_length_output");
      continue;
    }
    auto store = drafts::DraftsStore::for_app(app);
    auto snapshot = store.snapshot();
    drafts::Draft* draft = drafts::find_family(snapshot, family);
    if (!draft) {
      advance_ready(app, family, raw_text);
      continue;
    }
    // Ready drafts are left alone, so a repeated scan does not replace a finished path with the
    // raw one.
    if (draft->status == drafts::DraftStatus::Ready) continue;
    if (rerun_allowed && draft->status == drafts::DraftStatus::Processing) {
      // A draft path other than the raw one counts as the finished file only if it has the same
      // family and is a regular file on disk. It then wins over a rerun, however many attempts
      // were made.
      if (draft->path != raw_text && recording::recording_family(draft->path) == family &&
          is_regular_file(draft->path)) {
        log::info(log::kCapture, "recovery family=" + family + " action=ready_on_final");
        advance_ready(app, family, draft->path);
      } else if (draft->recovery_attempts >= 2) {
        // After two attempts the raw file is accepted, so a post-pass that keeps breaking off is
        // not started again on every scan.
        log::warn(log::kCapture, "recovery family=" + family +
                                     " action=ready_on_raw reason=rerun_attempts_exhausted");
        advance_ready(app, family, raw_text);
      } else {
        rerun_postpass(app, family, raw, raw_text);
      }
      continue;
    }
    advance_ready(app, family, raw_text);
  }
}

}  // namespace

std::optional<fs::path> recordings_dir(shell::App& app) {
  if (app.paths().local_data().empty()) return std::nullopt;
  fs::path dir = app.paths().recordings_dir();
  std::error_code ec;
  // The error_code overload does not throw, so a folder that is missing or cannot be read simply
  // ends the scan.
  if (!fs::is_directory(dir, ec)) return std::nullopt;
  return dir;
}

void run_recovery_scan(shell::App& app) {
  auto folder = recordings_dir(app);
  if (!folder) return;
  finalize_leftover_tracks(app, *folder);
  drop_abandoned_imports(*folder);
  settle_raw_recordings(app, *folder);
  auto store = drafts::DraftsStore::for_app(app);
  auto live = recording::capture_link(app).session_families.snapshot();
  drafts::purge_phantoms(store, *folder, {live.begin(), live.end()});
}

void spawn_recovery_scan(shell::App& app) {
  auto task = [&app] { run_recovery_scan(app); };
  // When the pool refuses the task, the scan runs here and holds up the caller until it is done.
  // The task refers to app, which must outlive it.
  if (!app.pool().spawn(task)) run_recovery_scan(app);
}

}  // namespace vantor::recovery
