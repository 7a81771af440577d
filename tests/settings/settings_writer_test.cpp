#include "settings/settings_writer.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/held_threads.hpp"
#include "tests/support/temp_dir.hpp"

namespace fs = std::filesystem;
using namespace vantor::settings;

namespace {
using vantor::testing::read_file;
using vantor::testing::TempDir;
}  // namespace

TEST(SettingsWriter, NewestRequestWinsWhenThreadsRunOutOfOrder) {
  TempDir dir;
  SettingsWriter w;
  auto theme = dir.path / "nested" / "theme.json";  // folder created by the first write
  auto other = dir.path / "meeting-detection.json";
  WriteRequest r7{theme, "{\"dark\":false}", 7};
  WriteRequest r8{theme, "{\"dark\":true}", 8};
  WriteRequest r6{other, "{\"enabled\":true}", 6};
  EXPECT_TRUE(w.write_settings_file(r8));
  EXPECT_FALSE(w.write_settings_file(r7));
  EXPECT_TRUE(w.write_settings_file(r6));  // another file is never dropped
  EXPECT_EQ(read_file(theme), "{\"dark\":true}");
  EXPECT_EQ(read_file(other), "{\"enabled\":true}");
  EXPECT_FALSE(fs::exists(theme.string() + ".tmp"));
}

// Fifty requests whose threads finish newest first: every older one is dropped, so the file
// keeps the last request's contents. In spawn order the newest also lands last.
TEST(SettingsWriter, DetachedWritesLeaveTheLastRequest) {
  TempDir dir;
  vantor::testing::HeldThreads threads;
  SettingsWriter w(threads.spawner());
  auto path = dir.path / "theme.json";
  for (int i = 0; i < 50; ++i) w.spawn_detached(path, std::to_string(i));
  EXPECT_EQ(threads.held(), 50u);
  EXPECT_FALSE(fs::exists(path));  // nothing is written on the caller's thread
  threads.run_newest_first();
  EXPECT_EQ(read_file(path), "49");
  EXPECT_EQ(w.next_seq(), 51u);

  for (int i = 50; i < 60; ++i) w.spawn_detached(path, std::to_string(i));
  threads.run_in_order();
  EXPECT_EQ(read_file(path), "59");
}
