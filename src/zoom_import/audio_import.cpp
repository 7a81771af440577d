/*
 * Takes an audio import from reserved name to registered draft. reserve_import_file claims a
 * numbered name and creates an empty streaming file beside it, append_import_chunk adds bytes to
 * that file, and finish_imported_audio renames it over the reserved name and registers it.
 * abort_import clears up an import that did not finish. The state between the calls lives in the
 * files themselves.
 */
#include "core/text.hpp"
#include "zoom_import/audio_import.hpp"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>

#include "core/paths.hpp"
#include "recording/family.hpp"

namespace vantor::zoom_import {
namespace fs = std::filesystem;
namespace {

constexpr std::array<std::string_view, 3> kExts = {"mp3", "wav", "m4a"};

bool name_taken(const fs::path& p) {
  struct stat st {};
  // lstat does not follow links, so a dangling symlink counts as taken too.
  return ::lstat(p.c_str(), &st) == 0;
}

// Whether recording-<n> exists under one of the other extensions.
bool other_ext_taken(const fs::path& folder, const std::string& digits, std::string_view ext) {
  for (auto other : kExts) {
    if (other == ext) continue;
    if (name_taken(import_paths(folder, digits, other).reserved)) return true;
  }
  return false;
}

// A clock set before 1970 yields 0, and the search for a free number starts there.
unsigned __int128 clock_nanos(const Clock& clock) {
  auto ns =
      std::chrono::duration_cast<std::chrono::nanoseconds>(clock.system_now().time_since_epoch())
          .count();
  return ns > 0 ? static_cast<unsigned __int128>(ns) : 0;
}

void remove_quietly(const fs::path& p) {
  std::error_code ec;
  fs::remove(p, ec);
}

}  // namespace

Result<std::string> reserve_import_file(const fs::path& folder, std::string_view ext,
                                        const Clock& clock) {
  if (!AppPaths::create_private_dirs(folder)) return error("recordings_dir_create_failed");
  unsigned __int128 n = clock_nanos(clock);
  for (;;) {
    std::string digits = decimal_u128(n);
    // The exclusive open below sees only its own extension: with 42 present as mp3, a wav import
    // moves on to 43.
    if (other_ext_taken(folder, digits, ext)) {
      ++n;
      continue;
    }
    ImportPaths paths = import_paths(folder, digits, ext);
    // O_EXCL makes check and creation one step, so of two imports racing for the same name one
    // gets EEXIST and tries the next number.
    int fd = ::open(paths.reserved.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) {
        ++n;
        continue;
      }
      return error("imported_reserve_failed");
    }
    ::close(fd);
    int tmp = ::open(paths.streaming.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (tmp < 0) return error("imported_write_failed");
    ::close(tmp);
    // Number and extension together form the returned handle, such as "42.wav".
    return digits + "." + std::string(ext);
  }
}

Status append_import_chunk(const fs::path& streaming, const uint8_t* bytes, size_t size) {
  // Without O_CREAT, a chunk that arrives after the streaming file was removed fails instead of
  // starting a new file.
  int fd = ::open(streaming.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) return error("imported_write_failed");
  size_t done = 0;
  while (done < size) {
    ssize_t w = ::write(fd, bytes + done, size - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      ::close(fd);
      return error("imported_write_failed");
    }
    done += static_cast<size_t>(w);
  }
  ::close(fd);
  return {};
}

Result<std::string> finish_imported_audio(const ImportPaths& paths, drafts::DraftsStore& store,
                                          std::string_view session_id,
                                          std::string_view therapist_id,
                                          std::optional<drafts::RecordingClient> client,
                                          const drafts::DurationReader& duration) {
  // The rename replaces the empty placeholder in one step, so the reserved name does not show
  // half-written audio.
  if (::rename(paths.streaming.c_str(), paths.reserved.c_str()) != 0)
    return error("imported_rename_failed");
  const std::string path_text = text::utf8_lossy(paths.reserved.string());
  auto result = drafts::register_imported(store, path_text, session_id, therapist_id,
                                          std::move(client), duration);
  // The lock is released; an import that did not become a draft of its own goes.
  if (!result || result.value() != path_text) remove_quietly(paths.reserved);
  return result;
}

void abort_import(const ImportPaths& paths) {
  remove_quietly(paths.streaming);
  // Only a reserved file that never received audio: a finished import, or any other recording
  // that a handle happens to name, keeps its bytes.
  struct stat st {};
  if (::lstat(paths.reserved.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0)
    remove_quietly(paths.reserved);
}

}  // namespace vantor::zoom_import
