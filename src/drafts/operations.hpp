// The named drafts operations. Each takes the locks, loads the whole list, changes it and saves
// it under its label; none calls another while holding the locks.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"
#include "drafts/draft.hpp"
#include "drafts/store.hpp"

namespace vantor::drafts {

// Seconds of audio in a recording file; 0 when unreadable.
using DurationReader = std::function<float(const std::filesystem::path&)>;

// ---- recording flow ----

// "begin": the id of the family's draft, new or existing; nothing without a family or when
// the save fails.
std::optional<std::string> begin_recording_draft(DraftsStore& store, std::string_view path,
                                                 std::optional<RecordingClient> client);

// "advance": moves the family's draft on to `path` and `status`, or creates it when the file
// can be examined. Failures are logged by the store only.
void advance_draft(DraftsStore& store, std::string_view family, std::string_view path,
                   std::optional<RecordingClient> client, DraftStatus status,
                   const DurationReader& duration);

// "set_quality_flags" (DraftsLock alone).
void set_quality_flags(DraftsStore& store, std::string_view family, std::vector<std::string> flags);

// ---- recovery ----

// "note_postpass_rerun": the new recovery_attempts, or "draft_not_found" / the save's code.
Result<uint32_t> note_postpass_rerun(DraftsStore& store, std::string_view family);

// Whether a draft survives the phantom purge, given the families present in the folder.
bool keep_draft_on_disk(const std::vector<std::string>& families, const Draft& draft);

// "purge_phantoms": drops drafts whose recording files are gone from `folder`.
// `families` start the set of families on disk (live work whose files may not exist yet).
void purge_phantoms(DraftsStore& store, const std::filesystem::path& folder,
                    std::vector<std::string> families = {});

// "mark_recovery_failure": the attempt number after counting this failure.
uint32_t mark_recovery_failure(DraftsStore& store, std::string_view family,
                               std::string_view output_path);

// ---- upload and import ----

struct KeptUpload {
  std::string url;
  uint64_t created_at_ms = 0;  // 0 when the draft holds no time
};
// The resumable upload URL kept in the draft of the path's family.
std::optional<KeptUpload> kept_tus_upload(DraftsStore& store, std::string_view path);
// "set_tus_upload_url": nothing is stored without a family or a draft.
void set_tus_upload_url(DraftsStore& store, std::string_view path, std::string_view url);
// "clear_tus_upload_url": "draft_family_missing" without a family.
Status clear_tus_upload_url(DraftsStore& store, std::string_view path);

// "register_imported": the path of the session's existing draft, or of the new draft made for
// the imported file; "imported_file_missing" or the save's code.
Result<std::string> register_imported(DraftsStore& store, std::string_view path,
                                      std::string_view session_id, std::string_view therapist_id,
                                      std::optional<RecordingClient> client,
                                      const DurationReader& duration);

// ---- front end ----

Status set_server_status(DraftsStore& store, std::string_view id, std::optional<std::string> status,
                         std::optional<std::string> failure_code);
// `path` is the guarded, canonical path as text.
Status mark_uploaded(DraftsStore& store, std::string_view path);
Status clear_binding(DraftsStore& store, std::string_view path);
Status set_session(DraftsStore& store, std::string_view path, std::string_view session_id,
                   std::string_view therapist_id);
Status mark_quality_reported(DraftsStore& store, std::string_view id);
Status set_client(DraftsStore& store, std::string_view id, RecordingClient client);
Status set_methodology(DraftsStore& store, std::string_view id, std::string_view methodology);
Status set_title(DraftsStore& store, std::string_view id, std::string_view title);
Status set_notes(DraftsStore& store, std::string_view id, std::vector<std::string> notes);
Status remove_family(DraftsStore& store, std::string_view family);

// Surrounding Unicode white space removed; nothing when nothing is left.
std::optional<std::string> trim_annotation(std::string_view text);

}  // namespace vantor::drafts
