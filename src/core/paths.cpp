/*
 * Resolves the data and documents folders from the environment and keeps what the program owns
 * closed to other users. Resolving only reads; folders and files are made or changed when the
 * later methods are called. Folder creation and the start-up sweep share one narrowing step.
 * Failures come back as error text, except from the file opener, which answers -1.
 */
#include "core/paths.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace vantor {
namespace {

// Unset, empty and relative values all count as absent, so a relative XDG_DATA_HOME leads to the
// HOME default.
std::optional<std::filesystem::path> env_path(const char* name) {
  const char* v = std::getenv(name);
  if (!v || !*v || v[0] != '/') return std::nullopt;
  return std::filesystem::path(v);
}

// XDG_DOCUMENTS_DIR from user-dirs.dirs, with $HOME expanded.
std::optional<std::filesystem::path> xdg_documents(const std::filesystem::path& home) {
  auto config = env_path("XDG_CONFIG_HOME").value_or(home / ".config");
  std::ifstream in(config / "user-dirs.dirs");
  std::string line;
  while (std::getline(in, line)) {
    const std::string key = "XDG_DOCUMENTS_DIR=\"";
    if (line.rfind(key, 0) != 0 || line.back() != '"') continue;
    std::string v = line.substr(key.size(), line.size() - key.size() - 1);
    // Joining an absolute path would replace home, so the slash is dropped: "$HOME/Docs" is cut at
    // 6 to "Docs" and gives home/Docs.
    if (v.rfind("$HOME", 0) == 0) return home / v.substr(v.size() > 5 && v[5] == '/' ? 6 : 5);
    if (!v.empty() && v[0] == '/') return std::filesystem::path(v);
  }
  return std::nullopt;
}

// A folder of ours (not a link) that others may enter or read becomes 0700.
Status narrow_folder(const std::filesystem::path& dir) {
  struct stat st {};
  // lstat does not follow a link, so a link fails the folder test and chmod, which would follow
  // it, is not reached. Skipped entries count as success.
  if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return {};
  if ((st.st_mode & 0077) == 0) return {};
  if (::chmod(dir.c_str(), 0700) != 0)
    return error(std::string("cannot restrict ") + dir.string() + ": " + std::strerror(errno));
  return {};
}

}  // namespace

Result<AppPaths> AppPaths::from_environment() {
  auto home = env_path("HOME");
  auto data = env_path("XDG_DATA_HOME");
  if (!data) {
    if (!home) return error("could not resolve the local data folder: HOME is not set");
    data = *home / ".local" / "share";
  }
  std::filesystem::path docs;
  // HOME is required only when XDG_DATA_HOME gives nothing; without HOME the documents path stays
  // empty.
  if (home) docs = xdg_documents(*home).value_or(*home / "Documents");
  return at(*data / kAppIdentifier, docs);
}

AppPaths AppPaths::at(std::filesystem::path local_data, std::filesystem::path documents) {
  AppPaths p;
  p.local_data_ = std::move(local_data);
  p.documents_ = std::move(documents);
  return p;
}

Status AppPaths::create_private_dirs(const std::filesystem::path& dir) {
  std::filesystem::path acc;
  for (const auto& part : dir) {
    acc /= part;
    if (acc.empty() || acc == acc.root_path()) continue;
    // An existing prefix keeps its mode. EEXIST also comes back for a plain file, which is why a
    // folder test follows the loop.
    if (::mkdir(acc.c_str(), 0700) != 0 && errno != EEXIST)
      return error(std::string("cannot create ") + acc.string() + ": " + std::strerror(errno));
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return error("not a folder: " + dir.string());
  return narrow_folder(dir);
}

Status AppPaths::secure_local_data() const {
  if (auto made = ensure_local_data(); !made) return made.error();
  std::error_code ec;
  std::filesystem::directory_iterator it(local_data_, ec), end;
  if (ec) return error("cannot list " + local_data_.string() + ": " + ec.message());
  for (; it != end; it.increment(ec)) {
    if (ec) return error("cannot list " + local_data_.string() + ": " + ec.message());
    // Plain files and links pass through untouched; the first chmod failure ends the walk.
    if (auto st = narrow_folder(it->path()); !st) return st;
  }
  return {};
}

int open_private_append(const std::filesystem::path& file) {
  // The mode counts only when open creates the file, so an existing one needs the fchmod below.
  int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && (st.st_mode & 0077) != 0 && ::fchmod(fd, 0600) != 0) {
    // close may overwrite errno, and the caller needs the fchmod error.
    int saved = errno;
    ::close(fd);
    errno = saved;
    return -1;
  }
  return fd;
}

Result<std::filesystem::path> AppPaths::ensure_local_data() const {
  auto st = create_private_dirs(local_data_);
  if (!st) return st.error();
  return local_data_;
}

}  // namespace vantor
