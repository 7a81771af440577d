// Where the program keeps its files: $XDG_DATA_HOME/com.vantor.desktop (0700) with "logs" and
// "recordings" inside, and the user's documents folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/result.hpp"

namespace vantor {

inline constexpr const char* kAppIdentifier = "com.vantor.desktop";

class AppPaths {
 public:
  // Resolved from the environment (XDG_DATA_HOME, else $HOME/.local/share).
  static Result<AppPaths> from_environment();
  // Rooted at a given local data folder (tests).
  static AppPaths at(std::filesystem::path local_data, std::filesystem::path documents = {});

  // The app's own local data folder; resolving does not create it.
  const std::filesystem::path& local_data() const { return local_data_; }
  std::filesystem::path log_dir() const { return local_data_ / "logs"; }
  std::filesystem::path recordings_dir() const { return local_data_ / "recordings"; }
  std::filesystem::path capture_log_file() const { return log_dir() / "capture.log"; }
  // The user's documents folder (XDG user dirs, else $HOME/Documents).
  const std::filesystem::path& documents() const { return documents_; }

  // Creates the local data folder (0700) and returns it.
  Result<std::filesystem::path> ensure_local_data() const;
  // At start-up: the local data folder and the folders directly in it become 0700, whatever
  // an older version or another program left them at.
  Status secure_local_data() const;
  // Creates a folder and missing parents; new folders get mode 0700, and the folder itself is
  // narrowed to 0700 when it exists with wider access.
  static Status create_private_dirs(const std::filesystem::path& dir);

 private:
  std::filesystem::path local_data_;
  std::filesystem::path documents_;
};

// Opens a file of ours for appending: created 0600, and narrowed to 0600 when it exists with
// wider access. Answers the descriptor, or -1 with errno set.
int open_private_append(const std::filesystem::path& file);

}  // namespace vantor
