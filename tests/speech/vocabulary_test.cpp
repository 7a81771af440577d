/*
 * Checks how vocabulary text, one token and its id per line, becomes a table indexed by id plus an
 * optional blank id. Malformed lines are skipped, while an id over the limit or invalid UTF-8
 * fails the whole parse. The last test loads a real file and checks the logged count.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/log.hpp"
#include "speech/decode/tokens.hpp"

namespace {

using sayvel::decode::parse_vocabulary;

TEST(Vocabulary, BuildsTheTableUpToTheLargestId) {
  // No line has id 2, so its slot stays an empty string and the table has 3 + 1 entries.
  auto v = parse_vocabulary("x 0\n\xE2\x96\x81the 1\n<blk> 3\n");
  ASSERT_TRUE(v.ok()) << v.code();
  EXPECT_EQ(v->tokens, (std::vector<std::string>{"x", " the", "", "<blk>"}));
  ASSERT_TRUE(v->blank.has_value());
  EXPECT_EQ(*v->blank, 3u);
}

TEST(Vocabulary, LineRules) {
  struct Case {
    const char* text;
    std::vector<std::string> tokens;
  };
  const std::vector<Case> cases = {
      {"a +5\n", {"", "", "", "", "", "a"}},
      {"a -5\nb 5x\nc\nd  1\ne 0\n", {"e"}},  // skipped: sign, letters, one field, empty id
      {"a 1 extra fields\n", {"", "a"}},      // later fields are ignored
      {"a 1 \t\n", {"", "a"}},                // trailing blanks go before the split
      {"a 0\r\nb 1\r\n", {"a", "b"}},         // CRLF reads like LF
      {" 2\n", {"", "", ""}},                 // leading space: empty token text
      {"\xE2\x96\x81\xE2\x96\x81"
       "a 0\n",
       {"  a"}},                                 // every word mark becomes a space
      {"a 0\nb 0\n", {"b"}},                     // a later line overwrites
      {"a 18446744073709551616\nb 0\n", {"b"}},  // overflow: invalid line
      {"a 0\u3000\n", {"a"}},                    // Unicode white space is trailing space too
      {"", {""}},
  };
  for (const auto& c : cases) {
    auto v = parse_vocabulary(c.text);
    ASSERT_TRUE(v.ok()) << c.text;
    EXPECT_EQ(v->tokens, c.tokens) << c.text;
    EXPECT_FALSE(v->blank.has_value()) << c.text;
  }
}

TEST(Vocabulary, LaterBlankLineWins) {
  auto v = parse_vocabulary("<blk> 1\n<blk> 2\n");
  ASSERT_TRUE(v.ok());
  EXPECT_EQ(*v->blank, 2u);
}

TEST(Vocabulary, RefusesIdsBeyondTheLimit) {
  // The limit itself is accepted; ids start at 0, so the table holds one entry more.
  auto ok = parse_vocabulary("a 1048576\n");
  ASSERT_TRUE(ok.ok());
  EXPECT_EQ(ok->tokens.size(), 1'048'577u);
  auto bad = parse_vocabulary("a 1048577\n");
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.code(), "vocabulary id 1048577 exceeds the limit of 1048576");
  // This id still fits in 64 bits, so it is refused as too large; 2^64 in LineRules does not fit
  // and only loses its line.
  auto huge = parse_vocabulary("a 99999999999999\n");
  EXPECT_FALSE(huge.ok());
}

TEST(Vocabulary, RefusesInvalidUtf8) {
  // An overlong encoding after a valid line, an encoded surrogate, and a three-byte sequence cut
  // short by the space.
  for (const char* text : {"a 0\n\xC0\xAF 1\n", "\xED\xA0\x80 0\n", "a\xE2\x96 0\n"}) {
    auto v = parse_vocabulary(text);
    ASSERT_FALSE(v.ok());
    EXPECT_EQ(v.code(), "stream did not contain valid UTF-8");
  }
}

TEST(Vocabulary, LoadsAFileAndLogsTheCount) {
  auto sink = std::make_shared<vantor::log::MemorySink>();
  vantor::log::install(sink);
  auto path =
      std::filesystem::temp_directory_path() / ("vocab-" + std::to_string(::getpid()) + ".txt");
  // The temporary stream closes at the end of this statement, so the bytes are on file before the
  // load.
  std::ofstream(path) << "a 0\n<blk> 1\n";
  auto v = sayvel::decode::load_vocabulary(path);
  std::filesystem::remove(path);
  // Comes before the assertions, since a failed ASSERT returns at once and would leave the sink
  // installed.
  vantor::log::uninstall();
  ASSERT_TRUE(v.ok());
  EXPECT_EQ(sink->messages("sayvel::decode::tokens"),
            std::vector<std::string>{"Loaded 2 vocab tokens from " + path.string()});
}

}  // namespace
