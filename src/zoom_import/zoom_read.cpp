#include "zoom_import/zoom_read.hpp"

#include <errno.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>

#include "core/unique_fd.hpp"
#include "zoom_import/audio_ext.hpp"
#include "zoom_import/root_paths.hpp"

namespace vantor::zoom_import {
namespace fs = std::filesystem;
namespace {

constexpr size_t kReadPiece = 64 * 1024;

// Opens for reading with no link anywhere on the path; plain O_NOFOLLOW (last component only)
// where the kernel has no openat2.
int open_no_links(const fs::path& p) {
  open_how how{};
  how.flags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
  long fd = ::syscall(SYS_openat2, AT_FDCWD, p.c_str(), &how, sizeof(how));
  if (fd >= 0) return static_cast<int>(fd);
  if (errno != ENOSYS) return -1;
  return ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
}

// Reads into [p, p + n) until it is full or the file ends; the count read, or -1 on an error.
int64_t read_full(int fd, uint8_t* p, size_t n) {
  size_t got = 0;
  while (got < n) {
    ssize_t r = ::read(fd, p + got, n - got);
    if (r < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  return static_cast<int64_t>(got);
}

// Appends up to `want` bytes (everything to the end when absent) in small pieces, so the buffer
// grows with the data actually read.
bool append_pieces(int fd, shell::Bytes& out, std::optional<uint64_t> want) {
  uint8_t piece[kReadPiece];
  uint64_t got = 0;
  for (;;) {
    size_t n = kReadPiece;
    if (want) {
      if (got >= *want) return true;
      n = static_cast<size_t>(std::min<uint64_t>(kReadPiece, *want - got));
    }
    int64_t r = read_full(fd, piece, n);
    if (r < 0) return false;
    out.insert(out.end(), piece, piece + r);
    got += static_cast<uint64_t>(r);
    if (static_cast<size_t>(r) < n) return true;
  }
}

}  // namespace

Result<shell::Bytes> read_zoom_range(const std::string& root, const std::string& rel,
                                     std::optional<uint64_t> offset, std::optional<uint64_t> length,
                                     const std::function<void()>& before_open) {
  std::error_code ec;
  fs::path joined = fs::path(root) / fs::path(rel);
  fs::path resolved = fs::canonical(joined, ec);
  if (ec) return error("zoom_file_missing");
  if (!starts_with_root(resolved, fs::path(root))) return error("zoom_file_refused");
  struct stat checked {};
  if (::stat(resolved.c_str(), &checked) != 0) return error("zoom_file_refused");
  // Only plain files: a folder, a device or a pipe named like audio is never read.
  if (!S_ISREG(checked.st_mode)) return error("zoom_file_refused");
  if (!is_importable_audio_ext(resolved)) return error("zoom_file_refused");

  if (before_open) before_open();
  UniqueFd fd(open_no_links(resolved));
  if (fd.get() < 0) return error("zoom_file_unreadable");
  struct stat opened {};
  if (::fstat(fd.get(), &opened) != 0 || opened.st_dev != checked.st_dev ||
      opened.st_ino != checked.st_ino || !S_ISREG(opened.st_mode))
    return error("zoom_file_unreadable");

  const uint64_t start = offset.value_or(0);
  if (start > static_cast<uint64_t>(std::numeric_limits<off_t>::max()) ||
      ::lseek(fd.get(), static_cast<off_t>(start), SEEK_SET) < 0)
    return error("zoom_file_unreadable");

  shell::Bytes out;
  if (length) {
    if (!append_pieces(fd.get(), out, length)) return error("zoom_file_unreadable");
    return out;
  }
  // The rest of the file in one buffer sized once; more only if the file grew meanwhile.
  const uint64_t size = static_cast<uint64_t>(opened.st_size);
  out.resize(size > start ? static_cast<size_t>(size - start) : 0);
  int64_t r = read_full(fd.get(), out.data(), out.size());
  if (r < 0) return error("zoom_file_unreadable");
  if (static_cast<size_t>(r) < out.size()) {
    out.resize(static_cast<size_t>(r));
    return out;
  }
  if (!append_pieces(fd.get(), out, std::nullopt)) return error("zoom_file_unreadable");
  return out;
}

}  // namespace vantor::zoom_import
