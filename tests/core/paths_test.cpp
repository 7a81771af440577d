/*
 * Checks how the application's folders are derived from the environment, and which permission bits
 * its folders and files end up with. Environment variables and the umask belong to the whole
 * process, so the tests set or clear the ones they depend on instead of trusting what ran before.
 * Real folders under /tmp are used because the modes are read back from the file system.
 */
#include "core/paths.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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
  // The $HOME inside the quotes is literal text in the file, so the code under test has to expand
  // it itself.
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

namespace {
unsigned mode_of(const fs::path& p) {
  struct stat st {};
  // 01000 lies outside the 0777 mask, so a path that cannot be read never equals an expected mode.
  return ::lstat(p.c_str(), &st) == 0 ? st.st_mode & 0777 : 01000;
}
}  // namespace

// Folders of ours made by older versions (or by hand) with wider modes are narrowed; a file
// appended to is 0600 whatever the umask, and an existing wider one is narrowed too.
TEST(AppPaths, PrivateFoldersAndFilesWhateverTheyWereBefore) {
  char tmpl[] = "/tmp/vantor-modes-XXXXXX";
  fs::path root = mkdtemp(tmpl);
  // With no bits masked, a private mode can come only from the code under test, not from a strict
  // umask.
  const mode_t old_mask = ::umask(0);
  auto data = root / "com.vantor.desktop";
  fs::create_directories(data / "recordings");
  fs::create_directories(data / "webview" / "data");
  ::chmod(data.c_str(), 0755);
  ::chmod((data / "recordings").c_str(), 0777);
  ::chmod((data / "webview").c_str(), 0750);
  ::chmod((data / "webview" / "data").c_str(), 0755);
  std::ofstream(data / "perf-flags.json") << "{}";
  ::chmod((data / "perf-flags.json").c_str(), 0644);

  auto paths = AppPaths::at(data);
  ASSERT_TRUE(paths.secure_local_data().ok());
  EXPECT_EQ(mode_of(data), 0700u);
  EXPECT_EQ(mode_of(data / "recordings"), 0700u);
  EXPECT_EQ(mode_of(data / "webview"), 0700u);
  EXPECT_EQ(mode_of(data / "perf-flags.json"), 0644u);  // files are their writers' business

  // This folder already exists with 0755, so the call must narrow it as well as create missing
  // ones.
  ASSERT_TRUE(AppPaths::create_private_dirs(data / "webview" / "data").ok());
  EXPECT_EQ(mode_of(data / "webview" / "data"), 0700u);
  ASSERT_TRUE(AppPaths::create_private_dirs(data / "logs" / "new").ok());
  // The parent made on the way must be private too, not just the last folder.
  EXPECT_EQ(mode_of(data / "logs"), 0700u);
  EXPECT_EQ(mode_of(data / "logs" / "new"), 0700u);

  int fd = open_private_append(data / "logs" / "capture.log");
  ASSERT_GE(fd, 0);
  ::close(fd);
  EXPECT_EQ(mode_of(data / "logs" / "capture.log"), 0600u);
  std::ofstream(data / "logs" / "meeting-detect.log") << "1 old\n";
  ::chmod((data / "logs" / "meeting-detect.log").c_str(), 0664);
  fd = open_private_append(data / "logs" / "meeting-detect.log");
  ASSERT_GE(fd, 0);
  ::close(fd);
  EXPECT_EQ(mode_of(data / "logs" / "meeting-detect.log"), 0600u);

  ::umask(old_mask);
  fs::remove_all(root);
}

TEST(AppPaths, NoHomeIsAnError) {
  unsetenv("XDG_DATA_HOME");
  unsetenv("HOME");
  auto p = AppPaths::from_environment();
  EXPECT_FALSE(p.ok());
}
