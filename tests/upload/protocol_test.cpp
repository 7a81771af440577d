/*
 * Checks the pure parts of the upload protocol, without a server or a transport: text encoding,
 * offset parsing, percentages, the age of a kept URL and the resolving of locations. Most tests
 * walk a table of inputs and expected results, chosen at the edges where a rule changes its
 * answer. What is accepted here decides whether an upload is resumed, restarted or refused.
 */
#include <gtest/gtest.h>

#include "upload/curl_transport.hpp"
#include "upload/tus_protocol.hpp"

using namespace vantor;
using namespace vantor::upload;

// The lengths 0 to 6 cover the three padding forms. The last case has bytes above 0x7f, which must
// not be sign-extended: fb ff splits into 62, 63 and 60, that is "+/8".
TEST(TusProtocol, Base64MatchesTheStandardVectors) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {"\xfb\xff", "+/8="},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(base64(in), out) << in;
}

TEST(TusProtocol, MetadataKeepsTheKeySpaceOfAnEmptyValueAndEncodesUtf8) {
  EXPECT_EQ(tus_metadata("", "séance é.flac", "audio/flac"),
            "bucketName ,objectName c8OpYW5jZSDDqS5mbGFj,contentType YXVkaW8vZmxhYw==");
}

// The limit is inclusive: 1000 of 1000 passes and 1001 does not. One leading plus is allowed,
// blanks and a minus are not. 2^64 - 1 is the largest value; one more must give nothing instead of
// wrapping to 0.
TEST(TusProtocol, UploadOffsetRules) {
  struct Case {
    std::optional<std::string> header;
    std::optional<uint64_t> limit;
    std::optional<uint64_t> want;
  };
  const std::vector<Case> cases = {
      {"0", std::nullopt, 0},
      {"400", 1000, 400},
      {"+400", 1000, 400},
      {"1000", 1000, 1000},
      {"1001", 1000, std::nullopt},
      {"1001", std::nullopt, 1001},
      {std::nullopt, std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"+", std::nullopt, std::nullopt},
      {"-", std::nullopt, std::nullopt},
      {"-1", std::nullopt, std::nullopt},
      {"12a", std::nullopt, std::nullopt},
      {" 12", std::nullopt, std::nullopt},
      {"1\t2", std::nullopt, std::nullopt},
      {"++1", std::nullopt, std::nullopt},
      {"18446744073709551615", std::nullopt, 18446744073709551615ull},
      {"18446744073709551616", std::nullopt, std::nullopt},
      {"\xd9\xa3", std::nullopt, std::nullopt},  // a non-ASCII digit
  };
  for (const auto& c : cases) {
    // A null pointer stands for an absent header, which is a different input from a header with an
    // empty value.
    const std::string* h = c.header ? &*c.header : nullptr;
    EXPECT_EQ(parse_upload_offset(h, c.limit), c.want) << (c.header ? *c.header : "<absent>");
  }
}

TEST(TusProtocol, PercentRoundsHalvesAwayFromZeroAndStaysWithin100) {
  EXPECT_EQ(progress_percent(0, 1000), 0);
  EXPECT_EQ(progress_percent(5, 1000), 1);  // 0.5 %
  EXPECT_EQ(progress_percent(4, 1000), 0);
  // 6 MiB of 20 MiB, the first step of a 20 MiB upload sent in chunks of 6 MiB.
  EXPECT_EQ(progress_percent(6291456, 20971520), 30);
  EXPECT_EQ(progress_percent(1000, 1000), 100);
  EXPECT_EQ(progress_percent(5000, 1000), 100);
}

// The limit is 24 hours, 86'400'000 ms, and an age of exactly that is already too old. With a
// stored time after now, a plain unsigned subtraction would wrap to a huge age, yet such a URL
// must count as fresh.
TEST(TusProtocol, KeptUrlAge) {
  const uint64_t now = 1'767'225'600'000;
  EXPECT_TRUE(kept_url_is_fresh(now, now - (86'400'000 - 60'000)));  // 23 h 59 min
  EXPECT_FALSE(kept_url_is_fresh(now, now - 86'400'000));
  EXPECT_FALSE(kept_url_is_fresh(now, 0));
  EXPECT_TRUE(kept_url_is_fresh(now, now + 3'600'000));  // stored "in the future"
}

// A relative name replaces the last path segment, here "resumable", and an empty location gives
// the endpoint without its fragment.
TEST(TusProtocol, LocationsResolveAgainstTheEndpoint) {
  const std::string ep = "http://127.0.0.1:9/storage/v1/upload/resumable";
  struct Case {
    std::string endpoint, location, want;
  };
  const std::vector<Case> cases = {
      {ep, "/files/abc", "http://127.0.0.1:9/files/abc"},
      {ep, "abc", "http://127.0.0.1:9/storage/v1/upload/abc"},
      {ep, "", ep},
      {ep + "#frag", "", ep},
      {ep, "//other.example/x", "http://other.example/x"},
      {ep, "?id=1", ep + "?id=1"},
      {"not a url", "abc", "upload_bad_endpoint"},
      {ep, "//[zz]/x", "upload_bad_location"},
  };
  for (const auto& c : cases) {
    auto r = resolve_location(c.endpoint, c.location);
    // The want column holds either the resolved URL or the error code, so both kinds of case share
    // one comparison.
    EXPECT_EQ(r.ok() ? r.value() : r.code(), c.want) << c.endpoint << " + " << c.location;
  }
}
