/*
 * Keeps the list of drafts in one JSON file and replaces that file as a whole on every save.
 * Callers take a Guard from lock or lock_in_process and hold it across load and save, since both
 * use the cache in DraftsLock without locking it themselves. refresh reads the file, parses it
 * only when its bytes differ from the cache, and sets an unparsable one aside. Its refusal text
 * travels in Loaded to check_saveable, which stops a save over contents that could not be read or
 * backed up. The snapshot and find calls take the lock on their own.
 */
#include "drafts/store.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cmath>

#include "core/log.hpp"
#include "drafts/draft_json.hpp"
#include "recording/family.hpp"
#include "shell/app.hpp"

namespace vantor::drafts {

Result<std::filesystem::path> drafts_path(const AppPaths& paths) {
  if (paths.local_data().empty()) return error("could not resolve the local data folder");
  return paths.recordings_dir() / "drafts.json";
}

DraftsStore::DraftsStore(Result<std::filesystem::path> path, DraftsLock& lock,
                         std::shared_ptr<const Clock> clock, std::shared_ptr<DraftsFiles> files)
    : path_(std::move(path)), lock_(lock), clock_(std::move(clock)), files_(std::move(files)) {}

DraftsStore DraftsStore::for_app(shell::App& app) {
  std::shared_ptr<DraftsFiles> files;
  if (auto o = app.states().try_get<DraftsFilesOverride>(); o && o->files) files = o->files;
  if (!files) files = posix_drafts_files();
  return DraftsStore(drafts_path(app.paths()), app.states().get<DraftsLock>(), app.clock(),
                     std::move(files));
}

DraftsStore::Guard::Guard(Guard&& other) noexcept : lock_(std::move(other.lock_)), fd_(other.fd_) {
  // The moved-from guard must forget the descriptor, or both destructors would close it.
  other.fd_ = -1;
}

DraftsStore::Guard::~Guard() {
  // DraftsLock first, then the file lock (closing the handle ends the flock).
  if (lock_.owns_lock()) lock_.unlock();
  if (fd_ >= 0) ::close(fd_);
}

DraftsStore::Guard DraftsStore::lock_in_process() {
  return Guard(std::unique_lock<std::mutex>(lock_.mu), -1);
}

DraftsStore::Guard DraftsStore::lock() {
  // The mutex comes first and stays held during the wait below, so only one thread of the process
  // at a time tries for the file lock.
  std::unique_lock<std::mutex> held(lock_.mu);
  if (!path_.ok() || !path_->has_parent_path()) return Guard(std::move(held), -1);
  auto dir = path_->parent_path();
  (void)files_->create_dirs(dir);
  auto lock_file = dir / "drafts.json.lock";
  int fd = ::open(lock_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return Guard(std::move(held), -1);
  // Tries without blocking so that the wait has a limit. `waited` adds up the sleeps asked for,
  // not measured time; at the limit the caller goes on with the mutex alone.
  for (int waited = 0;; waited += kFileLockRetryMs) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Guard(std::move(held), fd);
    if (waited >= kFileLockWaitMs) {
      log::warn(log::kDrafts, "drafts_file_lock_timeout waited_ms=" + std::to_string(waited));
      ::close(fd);
      return Guard(std::move(held), -1);
    }
    clock_->sleep_for(std::chrono::milliseconds(kFileLockRetryMs));
  }
}

uint64_t DraftsStore::now_ms() const {
  int64_t ms = clock_->unix_ms();
  // A clock set before 1970 gives a negative value, which would turn into a huge number when cast.
  return ms < 0 ? 0 : static_cast<uint64_t>(ms);
}

// Needs the guard held. `refusal` stays empty when a save may follow, as with a missing file or a
// corrupt one set aside; with no path it is empty too, and save itself reports the path's error.
Loaded::State DraftsStore::refresh(std::string& refusal) {
  auto& cache = lock_.cache;
  if (!path_.ok()) {
    cache = DraftsCache{};
    return Loaded::State::NoPath;
  }
  const auto& path = *path_;
  std::string bytes;
  switch (files_->read(path, bytes)) {
    case DraftsFiles::Read::Missing:
      cache = DraftsCache{};
      return Loaded::State::Missing;
    case DraftsFiles::Read::Failed:
      cache = DraftsCache{};
      log::error(log::kDrafts, "drafts_load_failed code=drafts_read_failed");
      refusal = "drafts_read_failed";
      return Loaded::State::ReadFailed;
    case DraftsFiles::Read::Ok:
      break;
  }
  // The same bytes read as the same list: only a file that differs is parsed.
  if (cache.valid && cache.bytes == bytes) return Loaded::State::Read;
  // This also resets `canonical`, as freshly parsed bytes may be laid out differently from what
  // write_drafts gives.
  cache = DraftsCache{};
  auto parsed = read_drafts(bytes);
  if (parsed.ok()) {
    cache.bytes = std::move(bytes);
    cache.drafts = std::move(parsed).value();
    cache.valid = true;
    return Loaded::State::Read;
  }
  // Unparsable: set it aside under a free backup name so the store can go on.
  const uint64_t ms = now_ms();
  std::string code = "drafts_corrupt_backup_failed";
  bool made = false;
  for (int n = 0; n < 100; ++n) {
    if (!path.has_parent_path()) {
      code = "drafts_path_invalid";
      break;
    }
    std::string name = "drafts.json.corrupt-" + std::to_string(ms);
    // With ms = 5000 the names tried are "drafts.json.corrupt-5000", then
    // "drafts.json.corrupt-5000-1", up to "-99".
    if (n > 0) name += "-" + std::to_string(n);
    auto candidate = path.parent_path() / name;
    if (files_->exists(candidate)) continue;
    auto moved = files_->rename_noreplace(path, candidate);
    if (moved == DraftsFiles::Move::Done) {
      made = true;
      break;
    }
    // The name was taken after the exists check; the rename replaced nothing, so the next number
    // is tried.
    if (moved == DraftsFiles::Move::TargetExists) continue;
    // When renaming fails for another reason, a complete copy can serve as the backup. The
    // original is removed only after that copy succeeds.
    if (files_->copy_new(path, candidate)) {
      (void)files_->remove(path);
      made = true;
    }
    break;
  }
  if (made) {
    log::error(log::kDrafts, "drafts_corrupt code=parse_failed action=backup_created");
    return Loaded::State::CorruptSetAside;
  }
  log::error(log::kDrafts,
             "drafts_corrupt code=parse_failed action=backup_failed backup_code=" + code);
  // The unparsable file is still in place, and this code keeps a later save from replacing it.
  refusal = code;
  return Loaded::State::CorruptKept;
}

Loaded DraftsStore::load() {
  Loaded out;
  out.state = refresh(out.refusal);
  // A copy, so callers can edit the list or move it away without disturbing the cache.
  if (out.state == Loaded::State::Read) out.drafts = lock_.cache.drafts;
  return out;
}

namespace {

// Whether the list reads back from its text as it is: a duration that is not finite is written
// as a finite number.
bool round_trips(const std::vector<Draft>& drafts) {
  for (const auto& d : drafts)
    if (!std::isfinite(d.duration_s) || !std::isfinite(d.recorded_duration_s)) return false;
  return true;
}

}  // namespace

Status DraftsStore::save(std::string_view label, std::vector<Draft> drafts) {
  auto fail = [&](std::string code) -> Status {
    log::error(log::kDrafts, "draft_save_failed op=" + std::string(label) + " code=" + code);
    return error(std::move(code));
  };
  if (!path_.ok()) return fail(path_.code());
  const auto& path = *path_;
  if (!path.has_parent_path()) return fail("drafts_path_invalid");
  auto dir = path.parent_path();
  if (!files_->create_dirs(dir)) return fail("drafts_dir_create_failed");
  std::string bytes;
  try {
    // Room for the last known file and then some: one edit rarely grows it by more.
    const size_t last = lock_.cache.bytes.size();
    // If the last file had 8000 bytes, this passes 8000 + 1000 + 4096 = 13096.
    bytes = write_drafts(drafts, last + last / 8 + 4096);
  } catch (...) {
    return fail("drafts_serialize_failed");
  }
  // Sits in the same folder as the target, because a rename cannot cross file systems.
  auto tmp = dir / "drafts.json.tmp";
  int fd = files_->create_tmp(tmp);
  if (fd < 0) return fail("drafts_tmp_create_failed");
  if (!files_->write_all(fd, bytes)) {
    files_->close(fd);
    return fail("drafts_tmp_write_failed");
  }
  // Synced before the rename, so the final name does not come to point at contents that may not
  // have reached the disk.
  if (!files_->sync(fd)) {
    files_->close(fd);
    return fail("drafts_tmp_sync_failed");
  }
  files_->close(fd);
  if (!files_->rename_over(tmp, path)) {
    (void)files_->remove(tmp);
    return fail("drafts_rename_failed");
  }
  files_->sync_dir(dir);
  auto& cache = lock_.cache;
  cache = DraftsCache{};
  // A list with a non-finite duration differs from what its text reads back as, so it is not
  // cached and the next load parses the file.
  if (round_trips(drafts)) {
    cache.bytes = std::move(bytes);
    cache.drafts = std::move(drafts);
    cache.canonical = true;
    cache.valid = true;
  }
  return {};
}

Status DraftsStore::check_saveable(std::string_view label, const Loaded& loaded) {
  if (loaded.refusal.empty()) return {};
  log::error(log::kDrafts,
             "draft_save_failed op=" + std::string(label) + " code=" + loaded.refusal);
  return error(loaded.refusal);
}

Status DraftsStore::save_after(std::string_view label, const Loaded& loaded,
                               std::vector<Draft> drafts) {
  if (auto s = check_saveable(label, loaded); !s) return s;
  return save(label, std::move(drafts));
}

std::vector<Draft> DraftsStore::snapshot() {
  auto guard = lock();
  return load().drafts;
}

std::optional<Draft> DraftsStore::find_by_id(std::string_view id) {
  auto guard = lock();
  std::string refusal;
  if (refresh(refusal) != Loaded::State::Read) return std::nullopt;
  // Searches the cached list in place and copies one draft, which is made before the guard is
  // released.
  if (Draft* d = find_id(lock_.cache.drafts, id)) return *d;
  return std::nullopt;
}

std::string DraftsStore::snapshot_text() {
  auto guard = lock();
  std::string refusal;
  if (refresh(refusal) != Loaded::State::Read) return write_drafts({});
  auto& cache = lock_.cache;
  if (cache.canonical) return cache.bytes;
  // A file written by hand (spaces, other keys, array records) is listed as it would be saved.
  auto text = write_drafts(cache.drafts, cache.bytes.size() + 4096);
  // Differing text is returned but not cached, since cache.bytes must stay equal to the file.
  // Equal text marks the cache canonical, which spares this work next time.
  if (text != cache.bytes) return text;
  cache.canonical = true;
  return cache.bytes;
}

Draft* find_id(std::vector<Draft>& drafts, std::string_view id) {
  for (auto& d : drafts)
    if (d.id == id) return &d;
  return nullptr;
}

Draft* find_family(std::vector<Draft>& drafts, std::string_view family) {
  for (auto& d : drafts) {
    auto f = recording::recording_family(d.path);
    // The first match wins, and a draft whose path has no family never matches. The pointer is
    // good only while the vector is not resized or moved.
    if (f && *f == family) return &d;
  }
  return nullptr;
}

std::string new_draft_id(uint64_t now_ms, size_t count) {
  // now_ms = 5000 with 3 drafts gives "draft-5000-3"; the count tells apart drafts added within
  // the same millisecond.
  return "draft-" + std::to_string(now_ms) + "-" + std::to_string(count);
}

}  // namespace vantor::drafts
