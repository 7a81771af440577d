#include "core/atomic_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "tests/support/temp_dir.hpp"

namespace fs = std::filesystem;
using vantor::testing::read_file;
using vantor::testing::TempDir;

TEST(AtomicFile, ReplacesWholeContentWithPrivateMode) {
  TempDir dir;
  auto p = dir.path / "drafts.json";
  ASSERT_TRUE(vantor::replace_file_atomically(p, "[1,2,3]").ok());
  // A second name for the first file: a reader that opened it before the replace keeps reading
  // exactly these bytes, which a write into the same file would change under it.
  ASSERT_EQ(::link(p.c_str(), (dir.path / "reader-view").c_str()), 0);
  ::chmod(p.c_str(), 0644);
  ASSERT_TRUE(vantor::replace_file_atomically(p, "[]").ok());
  EXPECT_EQ(read_file(p), "[]");
  EXPECT_EQ(read_file(dir.path / "reader-view"), "[1,2,3]");
  struct stat now {
  }, before{};
  ASSERT_EQ(::stat(p.c_str(), &now), 0);
  ASSERT_EQ(::stat((dir.path / "reader-view").c_str(), &before), 0);
  EXPECT_NE(now.st_ino, before.st_ino);
  EXPECT_EQ(now.st_mode & 0777, 0600u);
  EXPECT_FALSE(fs::exists(dir.path / "drafts.json.tmp"));
  // A folder that does not exist: an error value, nothing created.
  EXPECT_FALSE(vantor::replace_file_atomically(dir.path / "missing" / "x.json", "1").ok());
  EXPECT_FALSE(fs::exists(dir.path / "missing"));
}
