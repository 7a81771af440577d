/*
 * Applies single edits to the list of drafts, each as one locked cycle of load, find, change and
 * save. The recording, recovery and upload operations spell that cycle out, while many front-end
 * setters hand a lambda to change_one through change_by_id or change_by_path. Drafts are found by
 * id or by the family derived from their path. Edits are made on the copy in `loaded`, so a Draft
 * pointer is good only until that list is moved into a save. A refusal noted by the load blocks
 * the save, through save_after or an earlier check_saveable.
 */
#include "drafts/operations.hpp"
#include "core/text.hpp"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <limits>

#include "recording/family.hpp"

namespace vantor::drafts {
namespace {

using recording::recording_family;

Draft new_draft(std::string id, std::string path, uint64_t now_ms) {
  Draft d;
  d.id = std::move(id);
  d.path = std::move(path);
  d.created_at_ms = now_ms;
  return d;
}

std::optional<uint64_t> file_size(std::string_view path) {
  struct stat st;
  if (::stat(std::string(path).c_str(), &st) != 0) return std::nullopt;
  return static_cast<uint64_t>(st.st_size);
}

uint32_t saturating_inc(uint32_t v) {
  // Stops at the maximum, since wrapping to 0 would make a recording that failed many times look
  // as if it had never failed.
  return v == std::numeric_limits<uint32_t>::max() ? v : v + 1;
}

// Code point at s[i] of valid UTF-8 and its length.
char32_t decode_at(std::string_view s, size_t i, size_t& len) {
  auto c = static_cast<unsigned char>(s[i]);
  auto cont = [&](size_t k) {
    return static_cast<char32_t>(static_cast<unsigned char>(s[k]) & 0x3F);
  };
  if (c < 0x80) {
    len = 1;
    return c;
  }
  if (c < 0xE0 && i + 1 < s.size()) {
    len = 2;
    // For example, the bytes C2 A0 give (2 << 6) | 0x20 = 0xA0, the no-break space that
    // white_space accepts.
    return (static_cast<char32_t>(c & 0x1F) << 6) | cont(i + 1);
  }
  if (c < 0xF0 && i + 2 < s.size()) {
    len = 3;
    return (static_cast<char32_t>(c & 0x0F) << 12) | (cont(i + 1) << 6) | cont(i + 2);
  }
  if (i + 3 < s.size()) {
    len = 4;
    return (static_cast<char32_t>(c & 0x07) << 18) | (cont(i + 1) << 12) | (cont(i + 2) << 6) |
           cont(i + 3);
  }
  // A sequence cut off by the end of the text counts as one byte. The length is never 0, so the
  // caller's loop moves on, and U+FFFD is not white space, so the byte is kept.
  len = 1;
  return 0xFFFD;
}

bool white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

}  // namespace

std::optional<std::string> trim_annotation(std::string_view text) {
  // text.size() stands for "no start found yet", as no character can begin there. For " a b "
  // begin becomes 1 and end moves to 2, then 4, which gives "a b" with the inner space kept.
  size_t begin = text.size();
  size_t end = 0;
  for (size_t i = 0; i < text.size();) {
    size_t len;
    char32_t c = decode_at(text, i, len);
    if (!white_space(c)) {
      if (begin == text.size()) begin = i;
      end = i + len;
    }
    i += len;
  }
  // Blank text leaves begin at its size and end at 0; empty text has both at 0. Either way there
  // is nothing to return.
  if (begin >= end) return std::nullopt;
  return std::string(text.substr(begin, end - begin));
}

// ---- recording flow ----

std::optional<std::string> begin_recording_draft(DraftsStore& store, std::string_view path,
                                                 std::optional<RecordingClient> client) {
  auto guard = store.lock();
  auto family = recording_family(path);
  if (!family) return std::nullopt;
  auto loaded = store.load();
  // A family that already has a draft gets its id back with nothing written, and the `client`
  // passed in is not applied to it.
  if (Draft* d = find_family(loaded.drafts, *family)) return d->id;
  const uint64_t now = store.now_ms();
  Draft d = new_draft(new_draft_id(now, loaded.drafts.size()), std::string(path), now);
  d.client = std::move(client);
  d.status = DraftStatus::Recording;
  // Copied now because the draft is moved into the list before the id is returned.
  auto id = d.id;
  loaded.drafts.push_back(std::move(d));
  // Moving the list out of `loaded` in the same call is fine: save_after takes the list as its own
  // parameter and reads only the refusal from `loaded`.
  if (!store.save_after("begin", loaded, std::move(loaded.drafts))) return std::nullopt;
  return id;
}

void advance_draft(DraftsStore& store, std::string_view family, std::string_view path,
                   std::optional<RecordingClient> client, DraftStatus status,
                   const DurationReader& duration) {
  auto guard = store.lock();
  auto size = file_size(path);
  auto loaded = store.load();
  if (Draft* d = find_family(loaded.drafts, family)) {
    // Path and status move on even when the file cannot be examined; size and durations then keep
    // their earlier values.
    d->path = std::string(path);
    d->status = status;
    // Reaching Ready ends a run of failures, so a later recovery starts counting from 0 again.
    if (status == DraftStatus::Ready) d->recovery_attempts = 0;
    if (client) d->client = std::move(client);
    if (size) {
      d->size_bytes = *size;
      d->duration_s = duration(std::filesystem::path(std::string(path)));
      // Only the first positive duration is kept here. If it was 60 and a later file measures 58,
      // duration_s becomes 58 and recorded_duration_s stays 60.
      if (d->recorded_duration_s <= 0) d->recorded_duration_s = d->duration_s;
    }
    (void)store.save_after("advance", loaded, std::move(loaded.drafts));
    return;
  }
  // With neither a draft nor a file to examine there is nothing to record, so no empty draft is
  // made.
  if (!size) return;
  const uint64_t now = store.now_ms();
  Draft d = new_draft(new_draft_id(now, loaded.drafts.size()), std::string(path), now);
  d.size_bytes = *size;
  d.duration_s = duration(std::filesystem::path(std::string(path)));
  d.recorded_duration_s = d.duration_s;
  d.client = std::move(client);
  d.status = status;
  loaded.drafts.push_back(std::move(d));
  (void)store.save_after("advance", loaded, std::move(loaded.drafts));
}

void set_quality_flags(DraftsStore& store, std::string_view family,
                       std::vector<std::string> flags) {
  // Takes the mutex without the file lock, so this call does not itself wait for another process.
  auto guard = store.lock_in_process();
  auto loaded = store.load();
  Draft* d = find_family(loaded.drafts, family);
  if (!d) return;
  d->quality_flags = std::move(flags);
  (void)store.save_after("set_quality_flags", loaded, std::move(loaded.drafts));
}

// ---- recovery ----

Result<uint32_t> note_postpass_rerun(DraftsStore& store, std::string_view family) {
  auto guard = store.lock();
  auto loaded = store.load();
  // Checked before the search: after a refused load the list is empty, and the caller would get
  // "draft_not_found" instead of the real code.
  if (auto s = store.check_saveable("note_postpass_rerun", loaded); !s) return s.error();
  Draft* d = find_family(loaded.drafts, family);
  if (!d) return error("draft_not_found");
  d->recovery_attempts = saturating_inc(d->recovery_attempts);
  // Read before the save, because `d` points into the list that is moved away there.
  uint32_t attempts = d->recovery_attempts;
  if (auto s = store.save("note_postpass_rerun", std::move(loaded.drafts)); !s) return s.error();
  return attempts;
}

bool keep_draft_on_disk(const std::vector<std::string>& families, const Draft& draft) {
  // A Ready draft stays whether or not its file is in the folder; the tests below apply to the
  // other statuses.
  if (draft.status == DraftStatus::Ready) return true;
  auto family = recording_family(draft.path);
  if (!family) return false;
  return std::find(families.begin(), families.end(), *family) != families.end();
}

void purge_phantoms(DraftsStore& store, const std::filesystem::path& folder,
                    std::vector<std::string> families) {
  auto guard = store.lock();
  DIR* dir = ::opendir(folder.c_str());
  // An unreadable folder must not count as an empty one, or every draft that is not Ready and not
  // in `families` would be dropped.
  if (!dir) return;
  while (dirent* e = ::readdir(dir)) {
    if (auto f = recording_family(e->d_name)) families.push_back(*f);
  }
  ::closedir(dir);
  auto loaded = store.load();
  std::vector<Draft> kept;
  for (auto& d : loaded.drafts)
    if (keep_draft_on_disk(families, d)) kept.push_back(std::move(d));
  // Moving drafts out leaves the size of loaded.drafts unchanged, so equal sizes mean that nothing
  // was dropped and no write is needed.
  if (kept.size() == loaded.drafts.size()) return;
  (void)store.save_after("purge_phantoms", loaded, std::move(kept));
}

uint32_t mark_recovery_failure(DraftsStore& store, std::string_view family,
                               std::string_view output_path) {
  auto guard = store.lock();
  auto loaded = store.load();
  uint32_t attempt = 1;
  if (Draft* d = find_family(loaded.drafts, family)) {
    d->path = std::string(output_path);
    d->recovery_attempts = saturating_inc(d->recovery_attempts);
    attempt = d->recovery_attempts;
    // The first failure takes the count from 0 to 1 and leaves the status alone, so another try is
    // possible. The second takes it to 2 and marks the draft RecoveryFailed.
    if (attempt >= 2) d->status = DraftStatus::RecoveryFailed;
  } else {
    const uint64_t now = store.now_ms();
    Draft fresh = new_draft(new_draft_id(now, loaded.drafts.size()), std::string(output_path), now);
    fresh.status = DraftStatus::Recording;
    // A failure with no draft behind it still counts, so the next one for this family finds 1,
    // makes it 2 and reaches the limit above.
    fresh.recovery_attempts = 1;
    loaded.drafts.push_back(std::move(fresh));
  }
  (void)store.save_after("mark_recovery_failure", loaded, std::move(loaded.drafts));
  return attempt;
}

// ---- upload and import ----

std::optional<KeptUpload> kept_tus_upload(DraftsStore& store, std::string_view path) {
  auto guard = store.lock();
  auto family = recording_family(path);
  if (!family) return std::nullopt;
  auto loaded = store.load();
  Draft* d = find_family(loaded.drafts, *family);
  if (!d || !d->tus_upload_url) return std::nullopt;
  return KeptUpload{*d->tus_upload_url, d->tus_created_at_ms.value_or(0)};
}

void set_tus_upload_url(DraftsStore& store, std::string_view path, std::string_view url) {
  auto guard = store.lock();
  auto family = recording_family(path);
  if (!family) return;
  auto loaded = store.load();
  Draft* d = find_family(loaded.drafts, *family);
  if (!d) return;
  d->tus_upload_url = std::string(url);
  // The URL and its time are written as a pair, and clear_tus_upload_url drops them as a pair, so
  // a new URL never carries an old time.
  d->tus_created_at_ms = store.now_ms();
  (void)store.save_after("set_tus_upload_url", loaded, std::move(loaded.drafts));
}

Status clear_tus_upload_url(DraftsStore& store, std::string_view path) {
  auto guard = store.lock();
  auto family = recording_family(path);
  if (!family) return error("draft_family_missing");
  auto loaded = store.load();
  Draft* d = find_family(loaded.drafts, *family);
  // Clearing what is not there succeeds without a write, so the call can be repeated.
  if (!d || !d->tus_upload_url) return {};
  d->tus_upload_url.reset();
  d->tus_created_at_ms.reset();
  return store.save_after("clear_tus_upload_url", loaded, std::move(loaded.drafts));
}

Result<std::string> register_imported(DraftsStore& store, std::string_view path,
                                      std::string_view session_id, std::string_view therapist_id,
                                      std::optional<RecordingClient> client,
                                      const DurationReader& duration) {
  auto guard = store.lock();
  auto loaded = store.load();
  if (auto s = store.check_saveable("register_imported", loaded); !s) return s.error();
  for (const auto& d : loaded.drafts) {
    // Session and therapist must both match. A repeated import then returns the first draft's path
    // before `path` is examined, so it adds no second draft and does not need the new file to
    // exist.
    if (d.session_id && *d.session_id == session_id && d.session_therapist_id &&
        *d.session_therapist_id == therapist_id)
      return d.path;
  }
  auto size = file_size(path);
  if (!size) return error("imported_file_missing");
  const uint64_t now = store.now_ms();
  Draft d = new_draft(new_draft_id(now, loaded.drafts.size()), std::string(path), now);
  d.size_bytes = *size;
  d.duration_s = duration(std::filesystem::path(std::string(path)));
  d.recorded_duration_s = d.duration_s;
  d.client = std::move(client);
  // An imported file is complete, so the draft skips Recording; as Ready it also passes
  // keep_draft_on_disk whatever the folder holds.
  d.status = DraftStatus::Ready;
  d.session_id = std::string(session_id);
  d.session_therapist_id = std::string(therapist_id);
  d.session_bound_at_ms = now;
  loaded.drafts.push_back(std::move(d));
  // Calls save directly, since check_saveable has already passed for this load under the same
  // guard.
  if (auto s = store.save("register_imported", std::move(loaded.drafts)); !s) return s.error();
  return std::string(path);
}

// ---- front end ----

namespace {

// What a change made of the draft it found.
enum class Change { Save, Keep };

// Lock, load, refuse a file that cannot be saved over, find the draft, change it, and save
// when the change asks for it. `missing` is the answer when no draft matches.
template <class Find, class F>
Status change_one(DraftsStore& store, std::string_view label, Find find, Status missing, F change) {
  auto guard = store.lock();
  auto loaded = store.load();
  if (auto s = store.check_saveable(label, loaded); !s) return s;
  Draft* d = find(loaded.drafts);
  // `missing` may be a success: mark_uploaded passes an empty Status, while the callers that need
  // a draft pass an error.
  if (!d) return missing;
  Result<Change> r = change(*d);
  // An error leaves before the save, and `loaded` is a private copy, so whatever the change did to
  // the draft is discarded with it.
  if (!r) return r.error();
  if (*r == Change::Keep) return {};
  return store.save(label, std::move(loaded.drafts));
}

template <class F>
Status change_by_id(DraftsStore& store, std::string_view label, std::string_view id, F change) {
  return change_one(
      store, label, [&](std::vector<Draft>& all) { return find_id(all, id); },
      error("draft_not_found"), change);
}

// The draft of the recording family `path` belongs to.
template <class F>
Status change_by_path(DraftsStore& store, std::string_view label, std::string_view path,
                      Status missing, F change) {
  // Worked out before any lock is taken, as it depends on `path` alone. The lambda may hold it by
  // reference because change_one calls the lambda before returning.
  auto family = recording_family(path);
  if (!family) return error("draft_family_missing");
  return change_one(
      store, label, [&](std::vector<Draft>& all) { return find_family(all, *family); },
      std::move(missing), change);
}

}  // namespace

Status set_server_status(DraftsStore& store, std::string_view id, std::optional<std::string> status,
                         std::optional<std::string> failure_code) {
  return change_by_id(store, "set_server_status", id, [&](Draft& d) -> Result<Change> {
    // Writes only when one of the two values differs, so repeated reports of the same status cost
    // no save. Passing nothing for a value clears it.
    if (d.server_status == status && d.server_failure_code == failure_code) return Change::Keep;
    d.server_status = std::move(status);
    d.server_failure_code = std::move(failure_code);
    return Change::Save;
  });
}

Status mark_uploaded(DraftsStore& store, std::string_view path) {
  // Marking twice keeps the first instant; an unknown recording is not an error.
  return change_by_path(store, "mark_uploaded", path, {}, [&](Draft& d) -> Result<Change> {
    if (d.uploaded_at_ms) return Change::Keep;
    d.uploaded_at_ms = store.now_ms();
    return Change::Save;
  });
}

Status clear_binding(DraftsStore& store, std::string_view path) {
  return change_by_path(store, "clear_binding", path, error("draft_not_found"),
                        [](Draft& d) -> Result<Change> {
                          // The therapist and the two times are not tested, because set_session
                          // and set_tus_upload_url write them together with fields that are.
                          if (!d.session_id && !d.client && !d.tus_upload_url && !d.server_status &&
                              !d.server_failure_code)
                            return Change::Keep;
                          d.session_id.reset();
                          d.session_therapist_id.reset();
                          d.session_bound_at_ms.reset();
                          d.client.reset();
                          d.tus_upload_url.reset();
                          d.tus_created_at_ms.reset();
                          d.server_status.reset();
                          d.server_failure_code.reset();
                          // Only the link to a session, client and upload goes. The recording's
                          // path, title, notes and uploaded_at_ms stay as they were.
                          return Change::Save;
                        });
}

Status set_session(DraftsStore& store, std::string_view path, std::string_view session_id,
                   std::string_view therapist_id) {
  return change_by_path(store, "set_session", path, error("draft_not_found"),
                        [&](Draft& d) -> Result<Change> {
                          // A binding is made once. With s1 and t1 stored, the same pair again
                          // keeps the first bound time and writes nothing, while s1 with t2, or s2
                          // with t1, is a conflict. Binding to another session needs clear_binding
                          // first.
                          if (!d.session_id) {
                            d.session_id = std::string(session_id);
                            d.session_therapist_id = std::string(therapist_id);
                            d.session_bound_at_ms = store.now_ms();
                            return Change::Save;
                          }
                          // A stored session without a therapist matches no pair, so it ends in
                          // the conflict as well.
                          if (*d.session_id == session_id && d.session_therapist_id &&
                              *d.session_therapist_id == therapist_id)
                            return Change::Keep;
                          return error("draft_session_conflict");
                        });
}

Status mark_quality_reported(DraftsStore& store, std::string_view id) {
  // Spelled out instead of going through change_by_id, because change_one takes the file lock too
  // and this needs the mutex alone.
  auto guard = store.lock_in_process();
  auto loaded = store.load();
  if (auto s = store.check_saveable("mark_quality_reported", loaded); !s) return s;
  Draft* d = find_id(loaded.drafts, id);
  if (!d) return error("draft_not_found");
  d->quality_reported = true;
  return store.save("mark_quality_reported", std::move(loaded.drafts));
}

Status set_client(DraftsStore& store, std::string_view id, RecordingClient client) {
  return change_by_id(store, "set_client", id, [&](Draft& d) -> Result<Change> {
    // Moving the captured value is fine because change_one calls the change at most once.
    d.client = std::move(client);
    return Change::Save;
  });
}

Status set_methodology(DraftsStore& store, std::string_view id, std::string_view methodology) {
  return change_by_id(store, "set_methodology", id, [&](Draft& d) -> Result<Change> {
    // Blank text trims to nothing, so passing "" or spaces removes the stored methodology.
    d.methodology_id = trim_annotation(methodology);
    return Change::Save;
  });
}

Status set_title(DraftsStore& store, std::string_view id, std::string_view title) {
  return change_by_id(store, "set_title", id, [&](Draft& d) -> Result<Change> {
    // "  Intake  " is stored as "Intake", and a blank title clears the field.
    d.title = trim_annotation(title);
    return Change::Save;
  });
}

Status set_notes(DraftsStore& store, std::string_view id, std::vector<std::string> notes) {
  return change_by_id(store, "set_notes", id, [&](Draft& d) -> Result<Change> {
    // Replaces the whole list, so the caller must pass the notes to keep as well as the new ones;
    // they are stored untrimmed.
    d.notes = std::move(notes);
    return Change::Save;
  });
}

Status remove_family(DraftsStore& store, std::string_view family) {
  auto guard = store.lock();
  auto loaded = store.load();
  if (auto s = store.check_saveable("remove_family", loaded); !s) return s;
  std::vector<Draft> kept;
  for (auto& d : loaded.drafts) {
    auto name = recording::file_name_of(d.path);
    // Matches on the file name, not through find_family, and tests every draft, so several drafts
    // of one family all go. A path without a file name, or with one that is not valid UTF-8, never
    // belongs and its draft is kept.
    bool belongs = name && text::is_valid_utf8(*name) && recording::name_in_family(*name, family);
    if (!belongs) kept.push_back(std::move(d));
  }
  // No match counts as success and leaves the file untouched, so removing a family twice is not an
  // error.
  if (kept.size() == loaded.drafts.size()) return {};
  return store.save("remove_family", std::move(kept));
}

}  // namespace vantor::drafts
