/*
 * Checks the capture log from target filter and line format to the size-limited file, then the
 * process-wide facade that hands records to an installed sink. The file tests write through
 * CaptureLogFile and read the text or the file size back from a TempDir. The size cases need lines
 * of an exact length, which message_for_line works out from the fixed width of everything before
 * the message.
 */
#include "core/log.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include "tests/support/temp_dir.hpp"

namespace fs = std::filesystem;
using namespace vantor;
using namespace vantor::log;

namespace {

using vantor::testing::TempDir;

std::string read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

// The match is a plain, case-sensitive prefix with no check for a following "::", which is why
// "vantor::capturex" passes.
TEST(CaptureLogFilter, PrefixTable) {
  struct Case {
    const char* target;
    bool passes;
  } cases[] = {
      {"vantor::capture", true},         {"vantor::capture::drafts", true},
      {"vantor::capture::upload", true}, {"vantor::capturex", true},
      {"vantor::captur", false},         {"Vantor::capture", false},
      {"vantor::recording", false},      {"", false},
      {"hyper::client", false},
  };
  for (const auto& c : cases) EXPECT_EQ(capture_log_filter(c.target), c.passes) << c.target;
}

TEST(CaptureLogFormat, UtcLineAroundMidnight) {
  using namespace std::chrono;
  // 2026-01-05T09:03:07Z
  auto t = system_clock::time_point(seconds(1767603787));
  EXPECT_EQ(format_line(t, "vantor::capture::single_instance", Level::Info,
                        "second_instance_rejected autostarted=false"),
            "[2026-01-05][09:03:07][vantor::capture::single_instance][INFO] "
            "second_instance_rejected autostarted=false\n");
  // One second either side of midnight UTC, whatever the local zone says.
  setenv("TZ", "America/Sao_Paulo", 1);
  // Makes the new zone take effect. It is three hours behind UTC, so a formatter using local time
  // would print 21:00:00 on 5 January for the second stamp.
  tzset();
  auto before = system_clock::time_point(seconds(1767657599));  // 2026-01-05T23:59:59Z
  auto after = before + seconds(1);
  // The date and time brackets take 12 + 10 characters, and the last two compared are the start of
  // the target.
  EXPECT_EQ(format_line(before, "vantor::capture", Level::Warn, "x").substr(0, 24),
            "[2026-01-05][23:59:59][v");
  EXPECT_EQ(format_line(after, "vantor::capture", Level::Error, "x").substr(0, 24),
            "[2026-01-06][00:00:00][v");
}

TEST(CaptureLogFormat, ControlCharactersKeepOneLine) {
  auto line = format_line(std::chrono::system_clock::time_point{}, "vantor::capture", Level::Info,
                          "a\nb\rc\td\x1b[31me\x7f");
  EXPECT_EQ(line, "[1970-01-01][00:00:00][vantor::capture][INFO] a\\nb\\rc\\td\\x1b[31me\\x7f\n");
  // The one newline left is the terminator, so a message cannot pass for several records.
  EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
}

TEST(CaptureLogFile, WritesOnlyCaptureTargetsAtInfoAndUp) {
  TempDir dir;
  auto clock = std::make_shared<FakeClock>();
  // The logs folder does not exist yet; the log file has to create it.
  CaptureLogFile file(dir.path / "logs" / "capture.log", clock);
  file.write(Level::Info, "vantor::capture::upload", "upload_started");
  file.write(Level::Info, "reqwest::connect", "noise");
  file.write(Level::Debug, "vantor::capture", "too verbose");
  file.write(Level::Warn, "vantor::capture", "warned");
  auto text = read_all(dir.path / "logs" / "capture.log");
  EXPECT_NE(text.find("[vantor::capture::upload][INFO] upload_started\n"), std::string::npos);
  EXPECT_NE(text.find("[vantor::capture][WARN] warned\n"), std::string::npos);
  EXPECT_EQ(text.find("noise"), std::string::npos);
  EXPECT_EQ(text.find("too verbose"), std::string::npos);
}

namespace {
// Line length of a record with an empty-string message body of n bytes.
constexpr size_t kPrefix =
    std::string_view("[2026-01-01][00:00:00][vantor::capture][INFO] ").size();
// Subtracts the prefix and the closing newline: a line of 60 needs 60 - 46 - 1 = 13 letters. It
// fits only Info records for "vantor::capture", and line_len must be at least 47, or the unsigned
// subtraction wraps.
std::string message_for_line(size_t line_len) {
  return std::string(line_len - kPrefix - 1, 'm');
}
}  // namespace

TEST(CaptureLogFile, RotationAtTheLimit) {
  struct Case {
    uint64_t existing;
    size_t line;
    bool rotates;
  } cases[] = {
      {511'940, 60, false},  // exactly 512,000 bytes
      {511'940, 61, true},
      {0, 600'000, false},  // an empty file takes any line whole
  };
  for (const auto& c : cases) {
    TempDir dir;
    auto path = dir.path / "capture.log";
    {
      std::ofstream seed(path, std::ios::binary);
      seed << std::string(c.existing, 'x');
    }
    CaptureLogFile file(path, std::make_shared<FakeClock>());
    file.write(Level::Info, "vantor::capture", message_for_line(c.line));
    auto size = fs::file_size(path);
    if (c.rotates) {
      EXPECT_EQ(size, c.line) << c.existing << "+" << c.line;
      // Neither the prefix nor the message contains an 'x', so finding none shows that the seeded
      // content has left this path.
      EXPECT_EQ(read_all(path).find('x'), std::string::npos);
    } else {
      EXPECT_EQ(size, c.existing + c.line) << c.existing << "+" << c.line;
    }
  }
}

TEST(CaptureLogFile, OversizedLineThenNextRotates) {
  TempDir dir;
  auto path = dir.path / "capture.log";
  CaptureLogFile file(path, std::make_shared<FakeClock>());
  file.write(Level::Info, "vantor::capture", message_for_line(600'000));
  EXPECT_EQ(fs::file_size(path), 600'000u);
  // The file is already past 512,000 bytes, so even a short line rotates first and ends up alone
  // in the new file.
  file.write(Level::Info, "vantor::capture", message_for_line(100));
  EXPECT_EQ(fs::file_size(path), 100u);
}

TEST(LogFacade, LimitIsInfo) {
  auto sink = std::make_shared<MemorySink>();
  install(sink);
  EXPECT_TRUE(enabled(Level::Info));
  EXPECT_FALSE(enabled(Level::Debug));
  write(Level::Debug, "vantor::capture", "dropped");
  info("vantor::capture", "kept");
  // Uninstalled before the ASSERT, which returns on failure and would otherwise leave the sink in
  // place for later tests.
  uninstall();
  ASSERT_EQ(sink->records().size(), 1u);
  EXPECT_EQ(sink->records()[0].message, "kept");
}
