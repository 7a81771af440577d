/*
 * Carries out the drafts store's file work with plain POSIX calls and turns their errno results
 * into small enums or bools. A save runs create_tmp, write_all, sync, close and rename_over in
 * that order, and the caller owns the descriptor between those steps. Setting a file aside uses
 * rename_noreplace or copy_new, which builds on read and write_all. The class holds no state, so
 * locking and the order of calls are left to the caller.
 */
#include "drafts/drafts_files.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/atomic_file.hpp"
#include "core/paths.hpp"

namespace vantor::drafts {

DraftsFiles::Read DraftsFiles::read(const std::filesystem::path& path, std::string& bytes) {
  bytes.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? Read::Missing : Read::Failed;
  // Straight into the string, sized by the file; a file that grows meanwhile is read to its end.
  struct stat st;
  size_t have = 0;
  try {
    size_t room = 65536;
    // The extra byte lets the end of file show without growing the buffer: a 100-byte file gets
    // 101 bytes, the first read can fill 100 and the next, asking for one, returns 0.
    if (::fstat(fd, &st) == 0 && st.st_size > 0) room = static_cast<size_t>(st.st_size) + 1;
    bytes.resize(room);
    for (;;) {
      // A full buffer must grow first, because asking read for zero bytes returns 0 and would pass
      // for the end of the file.
      if (have == bytes.size()) bytes.resize(bytes.size() * 2);
      ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
      if (n < 0) {
        if (errno == EINTR) continue;
        ::close(fd);
        bytes.clear();
        return Read::Failed;
      }
      if (n == 0) break;
      have += static_cast<size_t>(n);
    }
  } catch (...) {
    ::close(fd);
    bytes.clear();
    return Read::Failed;
  }
  ::close(fd);
  bytes.resize(have);
  return Read::Ok;
}

bool DraftsFiles::exists(const std::filesystem::path& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

DraftsFiles::Move DraftsFiles::rename_noreplace(const std::filesystem::path& from,
                                                const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
    return Move::Done;
  return errno == EEXIST ? Move::TargetExists : Move::Failed;
}

bool DraftsFiles::copy_new(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::string bytes;
  if (read(from, bytes) != Read::Ok) return false;
  // O_EXCL makes the open fail on an existing name, so the unlink after a failed write removes
  // only a file this call created.
  int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = write_all(fd, bytes) && ::fsync(fd) == 0;
  ::close(fd);
  if (!ok) ::unlink(to.c_str());
  return ok;
}

bool DraftsFiles::remove(const std::filesystem::path& path) {
  return ::unlink(path.c_str()) == 0;
}

bool DraftsFiles::create_dirs(const std::filesystem::path& dir) {
  return AppPaths::create_private_dirs(dir).ok();
}

int DraftsFiles::create_tmp(const std::filesystem::path& path) {
  // O_TRUNC empties a leftover from an interrupted save.
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
}

bool DraftsFiles::write_all(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool DraftsFiles::sync(int fd) {
  return ::fsync(fd) == 0;
}

void DraftsFiles::close(int fd) {
  ::close(fd);
}

bool DraftsFiles::rename_over(const std::filesystem::path& from, const std::filesystem::path& to) {
  return ::rename(from.c_str(), to.c_str()) == 0;
}

void DraftsFiles::sync_dir(const std::filesystem::path& dir) {
  (void)vantor::sync_dir(dir);
}

std::shared_ptr<DraftsFiles> posix_drafts_files() {
  return std::make_shared<DraftsFiles>();
}

}  // namespace vantor::drafts
