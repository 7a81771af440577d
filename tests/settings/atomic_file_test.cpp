#include "core/atomic_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

TEST(AtomicFile, ReplacesWholeContentWithPrivateMode) {
  char tmpl[] = "/tmp/vantor-atomic-XXXXXX";
  fs::path dir = mkdtemp(tmpl);
  auto p = dir / "drafts.json";
  ASSERT_TRUE(vantor::replace_file_atomically(p, "[1,2,3]").ok());
  ASSERT_TRUE(vantor::replace_file_atomically(p, "[]").ok());
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(ss.str(), "[]");
  struct stat st {};
  stat(p.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_FALSE(fs::exists(dir / "drafts.json.tmp"));
  // A folder that does not exist: an error value, nothing created.
  EXPECT_FALSE(vantor::replace_file_atomically(dir / "missing" / "x.json", "1").ok());
  fs::remove_all(dir);
}
