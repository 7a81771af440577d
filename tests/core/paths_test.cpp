#include "core/paths.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

namespace fs = std::filesystem;
using namespace vantor;

TEST(AppPaths, FromXdgEnvironment) {
  char tmpl[] = "/tmp/vantor-paths-XXXXXX";
  fs::path home = mkdtemp(tmpl);
  setenv("HOME", home.c_str(), 1);
  unsetenv("XDG_DATA_HOME");
  setenv("XDG_CONFIG_HOME", (home / "cfg").c_str(), 1);
  fs::create_directories(home / "cfg");
  std::ofstream(home / "cfg" / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
  auto p = AppPaths::from_environment();
  ASSERT_TRUE(p.ok());
  EXPECT_EQ(p->local_data(), home / ".local/share/com.vantor.desktop");
  EXPECT_EQ(p->documents(), home / "Dokumente");
  EXPECT_EQ(p->capture_log_file(), home / ".local/share/com.vantor.desktop/logs/capture.log");
  EXPECT_FALSE(fs::exists(p->local_data()));  // resolving creates nothing

  setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  p = AppPaths::from_environment();
  ASSERT_TRUE(p.ok());
  ASSERT_TRUE(p->ensure_local_data().ok());
  struct stat st {};
  ASSERT_EQ(stat(p->local_data().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  fs::remove_all(home);
}

TEST(AppPaths, NoHomeIsAnError) {
  unsetenv("XDG_DATA_HOME");
  unsetenv("HOME");
  auto p = AppPaths::from_environment();
  EXPECT_FALSE(p.ok());
}
