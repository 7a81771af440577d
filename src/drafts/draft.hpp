// The local record of one recording, as "drafts.json" holds it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "recording/states.hpp"

namespace vantor::drafts {

using recording::RecordingClient;

// Saved text carries the names from status_name, not the numbers, so reordering leaves old files
// readable. A new state needs a branch there and in read_draft_status.
enum class DraftStatus { Recording, Processing, Ready, RecoveryFailed };

const char* status_name(DraftStatus s);

// Saved in member order by write_draft and read back through the Field list; a new member is
// neither saved nor loaded until both know it.
struct Draft {
  std::string id;
  std::string path;
  uint64_t created_at_ms = 0;
  uint64_t size_bytes = 0;
  float duration_s = 0;
  float recorded_duration_s = 0;
  std::optional<RecordingClient> client;
  DraftStatus status = DraftStatus::Ready;
  uint32_t recovery_attempts = 0;
  std::vector<std::string> notes;
  std::optional<std::string> title;
  std::optional<std::string> methodology_id;
  std::optional<std::string> session_id;
  std::optional<std::string> session_therapist_id;
  std::optional<uint64_t> session_bound_at_ms;
  std::optional<uint64_t> uploaded_at_ms;
  std::optional<std::string> tus_upload_url;
  std::optional<uint64_t> tus_created_at_ms;
  std::optional<std::vector<std::string>> quality_flags;
  bool quality_reported = false;
  std::optional<std::string> server_status;
  std::optional<std::string> server_failure_code;

  // Memberwise, floats included, so a NaN duration makes a draft unequal to its own copy.
  bool operator==(const Draft&) const = default;
};

}  // namespace vantor::drafts
