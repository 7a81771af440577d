/*
 * Deletes recording families in a temporary folder and checks both what remains on disk and the
 * summary logged. A fake trash that refuses chosen names steers each file towards the trash, a
 * direct unlink or neither, and the logged method must follow from the resulting counts.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "core/log.hpp"
#include "recording/delete_family.hpp"

using namespace vantor;
using namespace vantor::recording;
namespace fs = std::filesystem;

namespace {

// A refused name returns an error and stays on disk, which leaves the deletion code to unlink it.
// An accepted one is really removed, so directory listings show the outcome without touching the
// desktop's trash.
class FakeTrash final : public Trash {
 public:
  std::set<std::string> refuse;
  std::vector<std::string> moved;
  Status trash(const fs::path& p) override {
    if (refuse.count(p.filename().string())) return error("refused");
    moved.push_back(p.filename().string());
    fs::remove_all(p);
    return {};
  }
};

struct Folder {
  fs::path dir;
  std::shared_ptr<log::MemorySink> logs = std::make_shared<log::MemorySink>();
  Folder() {
    // mkdtemp writes the final name into this buffer, so it must be a writable array and not a
    // string literal.
    char tmpl[] = "/tmp/vantor-family-XXXXXX";
    dir = ::mkdtemp(tmpl);
    log::install(logs);
  }
  ~Folder() {
    log::uninstall();
    // Gives the owner full access back first, as remove_all can't empty a folder it may not write
    // to.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir);
  }
  void touch(const std::string& name) { std::ofstream(dir / name) << "x"; }
  std::string last_log() { return logs->messages().empty() ? "" : logs->messages().back(); }
};

}  // namespace

TEST(DeleteFamily, OnlyTheFamilysNamesGo) {
  Folder f;
  // The family name must be the whole file name or be followed by a dot or a dash. Four names
  // qualify; recording-50.wav and recording-5x.wav merely share the prefix and must survive.
  for (auto n : {"recording-5.wav", "recording-5.mic.caf", "recording-5-x", "recording-5",
                 "recording-50.wav", "recording-5x.wav", "other.wav"})
    f.touch(n);
  FakeTrash trash;
  auto counts = delete_recording_family(f.dir / "recording-5.wav", "recording-5", "user", trash);
  EXPECT_EQ(counts.trashed, 4u);
  EXPECT_EQ(counts.unlinked, 0u);
  std::set<std::string> left;
  for (const auto& e : fs::directory_iterator(f.dir)) left.insert(e.path().filename().string());
  EXPECT_EQ(left, (std::set<std::string>{"recording-50.wav", "recording-5x.wav", "other.wav"}));
  EXPECT_EQ(f.logs->records().back().target, "vantor::capture");
  EXPECT_EQ(f.last_log(),
            "recording_delete deleted family=recording-5 reason=user method=trash trashed=4 "
            "unlinked=0");
}

// The method is trash or unlink when only that count is above zero, mixed when both are, and none
// when both are zero.
TEST(DeleteFamily, MethodFollowsTheCounts) {
  Folder f;
  f.touch("recording-1.wav");
  f.touch("recording-1.flac");
  FakeTrash trash;
  trash.refuse = {"recording-1.wav", "recording-1.flac"};
  delete_recording_family(f.dir / "recording-1.wav", "recording-1", "cleanup", trash);
  EXPECT_EQ(f.last_log(),
            "recording_delete deleted family=recording-1 reason=cleanup method=unlink trashed=0 "
            "unlinked=2");

  f.touch("recording-2.wav");
  f.touch("recording-2.flac");
  // Replaces the earlier refusals, so the wav goes to the trash and the flac is unlinked: one of
  // each gives mixed.
  trash.refuse = {"recording-2.flac"};
  delete_recording_family(f.dir / "recording-2.wav", "recording-2", "r", trash);
  EXPECT_EQ(f.last_log(),
            "recording_delete deleted family=recording-2 reason=r method=mixed trashed=1 "
            "unlinked=1");

  // Neither trash nor delete possible: a non-empty folder under a family name.
  fs::create_directories(f.dir / "recording-3.d" / "inner");
  // With the trash refusing it, the folder would have to be unlinked, which fails because it isn't
  // empty; it stays and neither count rises.
  trash.refuse = {"recording-3.d"};
  delete_recording_family(f.dir / "recording-3.wav", "recording-3", "r", trash);
  EXPECT_TRUE(fs::exists(f.dir / "recording-3.d"));
  EXPECT_EQ(f.last_log(),
            "recording_delete deleted family=recording-3 reason=r method=none trashed=0 "
            "unlinked=0");

  // A folder that doesn't exist is not an error: the summary is still logged, with zero counts.
  delete_recording_family(f.dir / "missing" / "recording-4.wav", "recording-4", "r", trash);
  EXPECT_EQ(f.last_log(),
            "recording_delete deleted family=recording-4 reason=r method=none trashed=0 "
            "unlinked=0");
  // A bare file name, with no folder part, adds no log message at all, unlike the missing folder
  // above. Comparing the message count shows this, as the last message alone would look the same.
  auto before = f.logs->messages().size();
  delete_recording_family("recording-4.wav", "recording-4", "r", trash);
  EXPECT_EQ(f.logs->messages().size(), before);
}
