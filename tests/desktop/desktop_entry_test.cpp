/*
 * Checks that installing the URL handler writes a desktop entry below a data folder and registers
 * it through xdg-mime. The fixture gives a test its own temporary folder and points PATH at a fake
 * xdg-mime that appends its arguments to a log, so results are read back from two files: the entry
 * and that log. The last test needs no folder and compares the quoted text directly.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "desktop/desktop_entry.hpp"

namespace vantor::desktop {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class DesktopEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so the template has to be a writable
    // array.
    char tmpl[] = "/tmp/vantor-entry-XXXXXX";
    root = mkdtemp(tmpl);
    fs::create_directories(root / "bin");
    // Stands in for xdg-mime and records how it was called.
    std::ofstream(root / "bin" / "xdg-mime")
        << "#!/bin/sh\necho \"$@\" >> \"" << (root / "xdg-mime.calls").string() << "\"\n";
    // A stream creates the script without the execute bit, and it could not be run by name without
    // it.
    fs::permissions(root / "bin" / "xdg-mime", fs::perms::owner_all);
    old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The fake's folder comes first so that it wins over an installed xdg-mime.
    setenv("PATH", ((root / "bin").string() + ":/usr/bin:/bin").c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", old_path.c_str(), 1);
    fs::remove_all(root);
  }
  fs::path entry() const { return root / "data" / "applications" / kDesktopFileName; }

  fs::path root;
  std::string old_path;
};

TEST_F(DesktopEntryTest, FirstStartInstallsAndRegistersOnce) {
  auto r = install_url_handler(root / "data", "/opt/vantor/vantor", {"vantor"});
  ASSERT_TRUE(r.ok()) << r.code();
  EXPECT_TRUE(*r);
  EXPECT_EQ(slurp(entry()),
            "[Desktop Entry]\nType=Application\nName=Vantor\nExec=/opt/vantor/vantor %u\n"
            "Terminal=false\nNoDisplay=true\nMimeType=x-scheme-handler/vantor;\n");
  EXPECT_EQ(slurp(root / "xdg-mime.calls"),
            "default com.vantor.desktop.desktop x-scheme-handler/vantor\n");

  // An identical second call succeeds but answers false, and the log still holds one line, so an
  // unchanged entry is not registered again.
  auto again = install_url_handler(root / "data", "/opt/vantor/vantor", {"vantor"});
  ASSERT_TRUE(again.ok());
  EXPECT_FALSE(*again);
  EXPECT_EQ(slurp(root / "xdg-mime.calls"),
            "default com.vantor.desktop.desktop x-scheme-handler/vantor\n");

  // The program moved: the entry follows it.
  ASSERT_TRUE(*install_url_handler(root / "data", "/usr/lib/vantor/vantor", {"vantor"}));
  EXPECT_NE(slurp(entry()).find("Exec=/usr/lib/vantor/vantor %u\n"), std::string::npos);
}

TEST_F(DesktopEntryTest, WithoutXdgMimeTheEntryIsStillWritten) {
  setenv("PATH", "/nonexistent", 1);
  auto r = install_url_handler(root / "data", "/opt/vantor/vantor", {"vantor"});
  ASSERT_TRUE(r.ok()) << r.code();
  EXPECT_TRUE(fs::exists(entry()));
  EXPECT_FALSE(fs::exists(root / "xdg-mime.calls"));
}

TEST_F(DesktopEntryTest, NoSchemesNoEntry) {
  auto r = install_url_handler(root / "data", "/opt/vantor/vantor", {});
  ASSERT_TRUE(r.ok());
  EXPECT_FALSE(fs::exists(entry()));
}

TEST(DesktopExec, ArgumentsAreQuotedAsTheEntryFormatWants) {
  EXPECT_EQ(desktop_exec_quote("/opt/vantor/vantor"), "/opt/vantor/vantor");
  EXPECT_EQ(desktop_exec_quote("/home/a b/vantor"), "\"/home/a b/vantor\"");
  // The path ends in a dollar word, a backtick, a double quote and a backslash; those four
  // characters each gain a backslash inside the added quotes.
  EXPECT_EQ(desktop_exec_quote("/x/$HOME`\"\\"), "\"/x/\\$HOME\\`\\\"\\\\\"");
  // A single percent sign would start a field code such as %u, so it is doubled.
  EXPECT_EQ(desktop_exec_quote("/x/100%"), "\"/x/100%%\"");
  // In the file a backslash doubles once more.
  EXPECT_NE(desktop_entry_text("/a b/c\\d", {"vantor"}).find("Exec=\"/a b/c\\\\\\\\d\" %u\n"),
            std::string::npos);
}

}  // namespace
}  // namespace vantor::desktop
