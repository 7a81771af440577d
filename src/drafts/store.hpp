// "drafts.json" under its two locks: DraftsLock within the process and an exclusive flock on
// "drafts.json.lock" across processes. Every operation reads the whole file and saves the whole
// list through "drafts.json.tmp". The parsed list is reused only while the file's bytes are
// exactly those it was read from or written as (DraftsCache).
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/clock.hpp"
#include "core/paths.hpp"
#include "core/result.hpp"
#include "drafts/draft.hpp"
#include "drafts/drafts_files.hpp"
#include "drafts/drafts_lock.hpp"

namespace vantor::shell {
class App;
}

namespace vantor::drafts {

inline constexpr int kFileLockRetryMs = 20;
inline constexpr int kFileLockWaitMs = 2000;

// "drafts.json" in the recordings folder, or the folder lookup's text.
Result<std::filesystem::path> drafts_path(const AppPaths& paths);

// How a load went. Saving is refused after a file that was there but could not be read, or
// was unparsable and could not be set aside: a save would replace every draft in it.
struct Loaded {
  enum class State { Missing, Read, ReadFailed, CorruptSetAside, CorruptKept, NoPath };
  std::vector<Draft> drafts;
  State state = State::Missing;
  // Why a save must not follow ("drafts_read_failed" or the backup's code); empty when it may.
  std::string refusal;
};

class DraftsStore {
 public:
  DraftsStore(Result<std::filesystem::path> path, DraftsLock& lock,
              std::shared_ptr<const Clock> clock, std::shared_ptr<DraftsFiles> files);
  // The app's DraftsLock, paths and clock, and the registered DraftsFiles when there is one.
  static DraftsStore for_app(shell::App& app);

  // What lock_drafts gives: the held DraftsLock and, when it was had, the flock's handle.
  class Guard {
   public:
    Guard(Guard&& other) noexcept;
    Guard& operator=(Guard&&) = delete;
    ~Guard();
    bool file_locked() const { return fd_ >= 0; }

   private:
    friend class DraftsStore;
    Guard(std::unique_lock<std::mutex> lock, int fd) : lock_(std::move(lock)), fd_(fd) {}
    std::unique_lock<std::mutex> lock_;
    int fd_ = -1;
  };

  // Never fails: without the file lock after 2000 ms it goes on under DraftsLock alone.
  Guard lock();
  // DraftsLock alone (the two operations that skip the file lock).
  Guard lock_in_process();

  // Call with a guard held. Never fails; see Loaded.
  Loaded load();
  // Call with a guard held. Logs "draft_save_failed op={} code={}" on failure.
  Status save(std::string_view label, std::vector<Draft> drafts);
  // The same, refused with the load's refusal (and logged) when saving is unsafe.
  Status save_after(std::string_view label, const Loaded& loaded, std::vector<Draft> drafts);
  // Logs and answers the load's refusal; ok when saving is safe.
  Status check_saveable(std::string_view label, const Loaded& loaded);

  std::vector<Draft> snapshot();
  std::optional<Draft> find_by_id(std::string_view id);
  // The list written as the file would hold it, under the locks ("[]" for every load problem).
  std::string snapshot_text();

  // Unix milliseconds of the wall clock (0 before 1970).
  uint64_t now_ms() const;
  const Result<std::filesystem::path>& path() const { return path_; }

 private:
  // Brings the cache up to the file: after Read it holds the file's list, otherwise it is
  // invalid. Sets a damaged file aside like load.
  Loaded::State refresh(std::string& refusal);

  Result<std::filesystem::path> path_;
  DraftsLock& lock_;
  std::shared_ptr<const Clock> clock_;
  std::shared_ptr<DraftsFiles> files_;
};

// The first draft with this id, or the first whose path has this family.
Draft* find_id(std::vector<Draft>& drafts, std::string_view id);
Draft* find_family(std::vector<Draft>& drafts, std::string_view family);
std::string new_draft_id(uint64_t now_ms, size_t count);

}  // namespace vantor::drafts
