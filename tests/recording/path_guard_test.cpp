/*
 * Checks the guard that accepts a path only if its canonical form lies in the recordings folder,
 * and the path comparison by whole components. The first test uses a real temporary tree, since
 * links and ".." steps are resolved on disk. Its checks build on each other, so their order
 * matters.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "recording/path_guard.hpp"

using namespace vantor;
using namespace vantor::recording;
namespace fs = std::filesystem;

namespace {

// A private tree, removed at the end. The recordings folder does not exist until touch puts a file
// in it.
struct Folder {
  fs::path root;
  AppPaths paths;
  fs::path rec;
  Folder() {
    // mkdtemp writes the final name into this buffer, so it must be a writable array.
    char tmpl[] = "/tmp/vantor-guard-XXXXXX";
    root = ::mkdtemp(tmpl);
    paths = AppPaths::at(root / "data");
    rec = paths.recordings_dir();
  }
  ~Folder() { fs::remove_all(root); }
  fs::path touch(const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "x";
    return p;
  }
};

}  // namespace

TEST(PathGuard, Outcomes) {
  Folder f;
  auto outside = f.touch(f.root / "elsewhere" / "recording-1.wav");
  // Has to come before the first touch inside f.rec, which creates the folder.
  EXPECT_EQ(guard_recording_path(f.paths, outside.string()).code(), "recordings_dir_missing");

  auto inside = f.touch(f.rec / "recording-1.wav");
  EXPECT_EQ(guard_recording_path(f.paths, inside.string()).value(), fs::canonical(inside));
  EXPECT_EQ(guard_recording_path(f.paths, (f.rec / "recording-2.wav").string()).code(),
            "recording_not_found");
  EXPECT_EQ(guard_recording_path(f.paths, "").code(), "recording_not_found");
  EXPECT_EQ(guard_recording_path(f.paths, outside.string()).code(), "path_outside_recordings");
  // The folder itself counts as inside.
  EXPECT_EQ(guard_recording_path(f.paths, f.rec.string()).value(), fs::canonical(f.rec));

  // A sibling whose name merely starts with the folder's name is outside.
  auto sibling = f.touch(f.paths.local_data() / "recordings-old" / "recording-1.wav");
  EXPECT_EQ(guard_recording_path(f.paths, sibling.string()).code(), "path_outside_recordings");

  // Judged by the canonical form: ".." steps and links.
  auto dotted = f.rec / ".." / "recordings" / "recording-1.wav";
  EXPECT_EQ(guard_recording_path(f.paths, dotted.string()).value(), fs::canonical(inside));
  // Starts with the folder's own path, but two steps up lead to an existing file elsewhere.
  auto escape = f.rec / ".." / ".." / "elsewhere" / "recording-1.wav";
  EXPECT_EQ(guard_recording_path(f.paths, escape.string()).code(), "path_outside_recordings");
  fs::create_symlink(outside, f.rec / "recording-9.wav");
  EXPECT_EQ(guard_recording_path(f.paths, (f.rec / "recording-9.wav").string()).code(),
            "path_outside_recordings");
  // The reverse case: a link from outside into the folder is accepted, and the answer is the real
  // path, not the link.
  fs::create_directory_symlink(f.rec, f.root / "link");
  EXPECT_EQ(guard_recording_path(f.paths, (f.root / "link" / "recording-1.wav").string()).value(),
            fs::canonical(inside));
}

TEST(PathGuard, ComponentComparison) {
  EXPECT_TRUE(path_within("/a/b/c", "/a/b"));
  EXPECT_TRUE(path_within("/a/b", "/a/b"));
  EXPECT_TRUE(path_within("/a/b/c", "/a/b/"));
  // As plain text "/a/bc/d" starts with "/a/b", but the component bc is not b.
  EXPECT_FALSE(path_within("/a/bc/d", "/a/b"));
  EXPECT_FALSE(path_within("/a", "/a/b"));
}
