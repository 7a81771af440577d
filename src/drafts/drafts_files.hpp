// The file-system calls the drafts store makes, one virtual each, so that tests can make a
// single call fail or count saves. The POSIX implementation is what the program uses.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace vantor::drafts {

class DraftsFiles {
 public:
  virtual ~DraftsFiles() = default;

  enum class Read { Ok, Missing, Failed };
  virtual Read read(const std::filesystem::path& path, std::string& bytes);
  // Anything under the name, a dangling link included.
  virtual bool exists(const std::filesystem::path& path);
  enum class Move { Done, TargetExists, Failed };
  // Renames without replacing an existing target.
  virtual Move rename_noreplace(const std::filesystem::path& from, const std::filesystem::path& to);
  // Copies into a new file; false when it cannot be made completely.
  virtual bool copy_new(const std::filesystem::path& from, const std::filesystem::path& to);
  virtual bool remove(const std::filesystem::path& path);
  virtual bool create_dirs(const std::filesystem::path& dir);

  // The temporary file's steps; -1 from create_tmp is a failure.
  virtual int create_tmp(const std::filesystem::path& path);
  virtual bool write_all(int fd, std::string_view bytes);
  virtual bool sync(int fd);
  virtual void close(int fd);
  // Renames over an existing target.
  virtual bool rename_over(const std::filesystem::path& from, const std::filesystem::path& to);
  virtual void sync_dir(const std::filesystem::path& dir);
};

std::shared_ptr<DraftsFiles> posix_drafts_files();

// Registered by tests that put another DraftsFiles under the store.
struct DraftsFilesOverride {
  std::shared_ptr<DraftsFiles> files;
};

}  // namespace vantor::drafts
