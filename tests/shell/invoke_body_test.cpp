/*
 * Checks how a command's request body becomes its payload. JSON text is parsed with its repeated
 * keys listed as JSON Pointers, which a call can then look up for one object; an octet-stream body
 * stays raw bytes, and a failed parse comes back as a status.
 */
#include "shell/invoke_body.hpp"

#include <gtest/gtest.h>

using namespace vantor::shell;

namespace {

Bytes bytes(const std::string& s) {
  return Bytes(s.begin(), s.end());
}

}  // namespace

TEST(InvokeBody, KeysGivenTwiceAreNotedWhereTheyStand) {
  auto body = parse_json_body(
      R"({"a":1,"r":{"k":1,"k":2,"n":[{"x":0},{"x":1,"x":2}],"a/b~":1,"a/b~":2},"a":3})");
  ASSERT_TRUE(body.ok());
  EXPECT_EQ(body->value["a"], 3);  // the last one is what the payload holds
  // Repeats are listed as they are met, so the outer a comes last; array steps are indexes, and
  // a/b~ is escaped to a~1b~0.
  EXPECT_EQ(body->duplicate_keys,
            (std::vector<std::string>{"/r/k", "/r/n/1/x", "/r/a~1b~0", "/a"}));

  InvokeRequest call;
  ASSERT_TRUE(
      decode_invoke_body(bytes(R"({"r":{"k":1,"k":2,"a/b~":1,"a/b~":2,"m":{"z":1,"z":2}}})"),
                         "application/json", call)
          .ok());
  // Only the direct keys of /r come back, unescaped; the repeated z inside m is left out.
  EXPECT_EQ(duplicate_keys_at(call, "/r"), (std::vector<std::string>{"k", "a/b~"}));
  EXPECT_TRUE(duplicate_keys_at(call, "/q").empty());
}

TEST(InvokeBody, RawEmptyAndBrokenBodies) {
  InvokeRequest raw;
  ASSERT_TRUE(decode_invoke_body(bytes("\x01{"), "application/octet-stream", raw).ok());
  ASSERT_TRUE(raw.is_raw());
  EXPECT_EQ(*raw.bytes(), bytes("\x01{"));

  InvokeRequest empty;
  // No bytes at all count as an empty object, not as broken JSON.
  ASSERT_TRUE(decode_invoke_body({}, "application/json", empty).ok());
  EXPECT_EQ(*empty.json(), Json::object());

  InvokeRequest broken;
  auto st = decode_invoke_body(bytes("{\"a\":"), "application/json", broken);
  ASSERT_FALSE(st.ok());
  EXPECT_EQ(st.code(), "invalid JSON body");
  EXPECT_TRUE(parse_json_body(R"([1,{"a":[2,3]},4])")->duplicate_keys.empty());
}
