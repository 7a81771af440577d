// The program's own threads (meeting detection, tray timer, reveal) run for the life of the
// process, as they do in the program; the process therefore ends the way the program does,
// without running destructors under their feet.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  int rc = RUN_ALL_TESTS();
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(rc);
}
