// The desktop trash through GIO, in a private XDG_DATA_HOME that the test launcher makes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/log.hpp"
#include "recording/delete_family.hpp"

using namespace vantor;
using namespace vantor::recording;
namespace fs = std::filesystem;

TEST(GioTrash, FamilyGoesToTheUsersTrash) {
  const char* data_home = std::getenv("XDG_DATA_HOME");
  ASSERT_NE(data_home, nullptr);
  // Time and process id make the names unique, so a file left in the trash by an earlier run
  // cannot clash with the exact names checked below.
  auto digits = std::to_string(std::chrono::system_clock::now().time_since_epoch().count()) +
                std::to_string(::getpid());
  auto family = "recording-" + digits;
  auto folder = fs::path(data_home) / ("recordings-" + digits);
  fs::create_directories(folder);
  std::ofstream(folder / (family + ".wav")) << "wav";
  std::ofstream(folder / (family + ".flac")) << "flac";
  std::ofstream(folder / "recording-1.wav") << "other";
  // Our own shared pointer keeps the messages readable after uninstall.
  auto logs = std::make_shared<log::MemorySink>();
  log::install(logs);
  // Only the .wav is named, yet the .flac of the same family goes with it, hence two trashed;
  // recording-1.wav stays.
  auto counts =
      delete_recording_family(folder / (family + ".wav"), family, "user", *desktop_trash());
  log::uninstall();
  EXPECT_EQ(counts.trashed, 2u);
  EXPECT_EQ(counts.unlinked, 0u);
  EXPECT_FALSE(fs::exists(folder / (family + ".wav")));
  EXPECT_TRUE(fs::exists(folder / "recording-1.wav"));
  // The desktop trash layout keeps the content under files and a matching .trashinfo record under
  // info.
  auto bin = fs::path(data_home) / "Trash";
  EXPECT_TRUE(fs::exists(bin / "files" / (family + ".flac")));
  EXPECT_TRUE(fs::exists(bin / "info" / (family + ".flac.trashinfo")));
  EXPECT_EQ(logs->messages().back(), "recording_delete deleted family=" + family +
                                         " reason=user method=trash trashed=2 unlinked=0");
}

TEST(GioTrash, RefusalIsAnError) {
  // A missing file must come back as an error, not as a quiet success.
  EXPECT_FALSE(desktop_trash()->trash("/nonexistent/recording-1.wav").ok());
}
