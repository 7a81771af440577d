// Temp folders, a store on them, and a file layer that counts saves or fails on demand.
#pragma once

#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/clock.hpp"
#include "core/log.hpp"
#include "drafts/draft_json.hpp"
#include "drafts/drafts_files.hpp"
#include "drafts/store.hpp"
#include "tests/support/temp_dir.hpp"

namespace vantor::drafts::testing {

namespace fs = std::filesystem;

using vantor::testing::TempDir;

inline std::string read_text(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Parent folders come first because ofstream doesn't create them. The stream closes on return, so
// a later read sees the whole text.
inline void write_text(const fs::path& p, const std::string& s) {
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << s;
}

// Counts completed saves; fails chosen steps.
class TestFiles : public DraftsFiles {
 public:
  // Rises only after the base rename succeeds, so a save stopped at write, sync or rename isn't
  // counted.
  std::atomic<int> saves{0};
  bool fail_rename_over = false;
  bool fail_backup = false;  // both the rename and the copy of a corrupt file
  bool fail_read = false;
  bool fail_write = false;
  bool fail_sync = false;

  Read read(const fs::path& p, std::string& bytes) override {
    if (fail_read && p.filename() == "drafts.json") return Read::Failed;
    return DraftsFiles::read(p, bytes);
  }
  bool write_all(int fd, std::string_view bytes) override {
    if (fail_write) {
      // Half the bytes reach the file, as with a full disk.
      (void)DraftsFiles::write_all(fd, bytes.substr(0, bytes.size() / 2));
      // 101 bytes leave at most 50 behind, and the caller sees a failure even if that half went
      // through.
      return false;
    }
    return DraftsFiles::write_all(fd, bytes);
  }
  bool sync(int fd) override { return !fail_sync && DraftsFiles::sync(fd); }
  bool rename_over(const fs::path& from, const fs::path& to) override {
    if (fail_rename_over) return false;
    bool ok = DraftsFiles::rename_over(from, to);
    if (ok) ++saves;
    return ok;
  }
  Move rename_noreplace(const fs::path& from, const fs::path& to) override {
    // Returns before touching the disk, so the source file stays where it was.
    if (fail_backup) return Move::Failed;
    return DraftsFiles::rename_noreplace(from, to);
  }
  bool copy_new(const fs::path& from, const fs::path& to) override {
    if (fail_backup) return false;
    return DraftsFiles::copy_new(from, to);
  }
};

// A store over <tmp>/data/recordings/drafts.json with a fake clock and counted saves.
struct StoreFixture {
  // Member order matters: the paths build on members above them, and store comes last because it
  // takes paths, lock, clock and files. Destruction runs in reverse, so store goes before the lock
  // and the folder.
  TempDir dir;
  AppPaths paths = AppPaths::at(dir.path / "data");
  fs::path recordings = paths.recordings_dir();
  fs::path file = recordings / "drafts.json";
  std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
  std::shared_ptr<TestFiles> files = std::make_shared<TestFiles>();
  DraftsLock lock;
  std::shared_ptr<log::MemorySink> logs = std::make_shared<log::MemorySink>();
  DraftsStore store{drafts_path(paths), lock, clock, files};

  // Runs after the members are built, so anything logged while store is constructed doesn't reach
  // logs.
  StoreFixture() { log::install(logs); }
  ~StoreFixture() { log::uninstall(); }

  // Writes past store and files, so saves stays put and the fail flags have no effect.
  void put(const std::vector<Draft>& drafts) { write_text(file, write_drafts(drafts)); }
  std::vector<Draft> on_disk() {
    // Text that read_drafts refuses also gives an empty list, so an empty result alone doesn't
    // prove that the file holds no drafts.
    auto r = read_drafts(read_text(file));
    return r.ok() ? r.value() : std::vector<Draft>{};
  }
  bool logged(const std::string& message) {
    for (const auto& m : logs->messages())
      if (m == message) return true;
    return false;
  }
};

inline Draft draft(std::string id, std::string path) {
  Draft d;
  d.id = std::move(id);
  d.path = std::move(path);
  return d;
}

}  // namespace vantor::drafts::testing
