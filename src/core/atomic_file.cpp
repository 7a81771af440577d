/*
 * Writes new content to a temporary sibling and renames it over the target. A failure up to and
 * including the rename leaves the target's old bytes in place, and the returned error names the
 * step with the errno text.
 */
#include "core/atomic_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "core/unique_fd.hpp"

namespace vantor {
namespace {
Error os_error(const char* what) {
  return error(std::string(what) + ": " + std::strerror(errno));
}
}  // namespace

Status sync_dir(const std::filesystem::path& dir) {
  // A bare file name has an empty parent path, which stands for the current folder.
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return os_error("open folder");
  int rc = ::fsync(fd);
  ::close(fd);
  if (rc != 0) return os_error("fsync folder");
  return {};
}

Status replace_file_atomically(const std::filesystem::path& path, std::string_view contents,
                               unsigned mode, std::string_view tmp_suffix) {
  // A sibling lies in the target's folder, as rename cannot cross file systems. O_TRUNC clears a
  // leftover from an interrupted run.
  auto tmp = path;
  tmp += std::string(tmp_suffix);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return os_error("create temporary file");
  if (!write_all(fd, contents)) {
    // Built before close and unlink, which may overwrite errno.
    auto e = os_error("write temporary file");
    ::close(fd);
    ::unlink(tmp.c_str());
    return e;
  }
  // Without this, a crash after the rename could leave the target's name on incomplete content.
  if (::fsync(fd) != 0) {
    auto e = os_error("fsync temporary file");
    ::close(fd);
    ::unlink(tmp.c_str());
    return e;
  }
  ::close(fd);
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    auto e = os_error("rename");
    ::unlink(tmp.c_str());
    return e;
  }
  (void)sync_dir(path.parent_path());
  // A failed folder sync is not reported, since the new content is already in place.
  return {};
}

}  // namespace vantor
