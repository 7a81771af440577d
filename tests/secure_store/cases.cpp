// Behaviour of the secure store over a credential backend; built once over the in-memory
// backend and once over the real Secret Service.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "secure_store/secure_store.hpp"
#include "secure_store_backend.hpp"

namespace vantor::secure_store {
namespace {

// Differs from the application's own service name, so entries written to a real Secret Service
// stay apart from the application's.
const std::string kService = "com.vantor.desktop.test";

Blob blob(const std::string& s) {
  return Blob(s.begin(), s.end());
}

// The term i / 2560 shifts the letters with each chunk. Chunks 1, 2 and 3 start with 'a', 'h' and
// 'o', so lost, repeated or swapped chunks change the joined value.
std::string pattern(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + (i * 7 + i / 2560) % 26);
  return s;
}

// Holds a store and the backend beneath it, so a test can write through one and look at the
// result, or damage it, through the other.
class SecureStoreTest : public ::testing::Test {
 protected:
  // Each of the two test programs links its own definition of this function, which is how the same
  // cases run over both backends.
  std::shared_ptr<CredentialBackend> backend = make_test_backend();
  // Declared after backend because it is built from it, and members are initialized in the order
  // of declaration.
  SecureStore store{backend};

  // Reads one entry past the store. An absent entry gives an empty optional and no failure, while
  // a backend error fails the test and then also gives an empty optional.
  std::optional<Blob> raw(const std::string& user) {
    auto r = backend->read(kService, user);
    EXPECT_TRUE(r.ok()) << r.code();
    return r.ok() ? *r : std::nullopt;
  }
  // Reads a whole value through the store. Null and the empty string are different answers here,
  // and several tests depend on that.
  std::optional<std::string> get(const std::string& key) {
    auto r = store.load(kService, key);
    EXPECT_TRUE(r.ok()) << r.code();
    return r.ok() ? *r : std::nullopt;
  }
};

TEST_F(SecureStoreTest, NeverSetKeyReadsNullAndRemovesCleanly) {
  EXPECT_EQ(get("never"), std::nullopt);
  // Removing a key that was not set counts as success.
  EXPECT_TRUE(store.remove(kService, "never").ok());
  EXPECT_EQ(raw("never"), std::nullopt);
}

// A value is kept as one entry under the key, holding the number of chunks as decimal text, and
// the chunks under key/1, key/2 and so on. 6000 bytes give "3" and chunks of 2560, 2560 and 880.
// An empty value gives "0" and no chunk.
TEST_F(SecureStoreTest, ValuesAreSplitIntoChunksOfAtMost2560Bytes) {
  struct Case {
    size_t length;
    std::vector<size_t> chunks;
  };
  const Case cases[] = {{0, {}},
                        {1, {1}},
                        {2559, {2559}},
                        {2560, {2560}},
                        {2561, {2560, 1}},
                        {5120, {2560, 2560}},
                        {6000, {2560, 2560, 880}}};
  for (const auto& c : cases) {
    const std::string key = "chunks-" + std::to_string(c.length);
    const std::string value = pattern(c.length);
    ASSERT_TRUE(store.store(kService, key, value).ok());
    EXPECT_EQ(raw(key), blob(std::to_string(c.chunks.size()))) << c.length;
    std::string joined;
    for (size_t i = 0; i < c.chunks.size(); ++i) {
      auto part = raw(key + "/" + std::to_string(i + 1));
      ASSERT_TRUE(part) << c.length << " chunk " << i + 1;
      EXPECT_EQ(part->size(), c.chunks[i]);
      joined.append(part->begin(), part->end());
    }
    EXPECT_EQ(joined, value);
    // The entry after the last chunk must be absent, so an exact multiple such as 5120 leaves no
    // empty third chunk.
    EXPECT_EQ(raw(key + "/" + std::to_string(c.chunks.size() + 1)), std::nullopt);
    EXPECT_EQ(get(key), value) << c.length;
  }
}

// The old count of 3 tells the store that K/2 and K/3 exist. Without removing them, pieces of the
// longer value would stay in the backend.
TEST_F(SecureStoreTest, ShorterValueDeletesTheOldChunks) {
  ASSERT_TRUE(store.store(kService, "K", pattern(6000)).ok());
  ASSERT_TRUE(store.store(kService, "K", pattern(100)).ok());
  EXPECT_EQ(raw("K"), blob("1"));
  EXPECT_EQ(raw("K/1")->size(), 100u);
  EXPECT_EQ(raw("K/2"), std::nullopt);
  EXPECT_EQ(raw("K/3"), std::nullopt);
  EXPECT_EQ(get("K"), pattern(100));
}

TEST_F(SecureStoreTest, EmptyValueReadsBackEmptyNotNull) {
  // A longer value goes in first, so that the empty one also has chunks to clear away.
  ASSERT_TRUE(store.store(kService, "K", pattern(3000)).ok());
  ASSERT_TRUE(store.store(kService, "K", "").ok());
  EXPECT_EQ(raw("K"), blob("0"));
  EXPECT_EQ(raw("K/1"), std::nullopt);
  EXPECT_EQ(get("K"), std::string());
}

TEST_F(SecureStoreTest, MultibyteCharacterAcrossAChunkBorder) {
  // "é" is C3 A9; its first byte ends chunk 1 and its second starts chunk 2.
  const std::string value = std::string(2559, 'x') + "\xC3\xA9" + "tail \xF0\x9F\x94\x91";
  // The split counts bytes, not characters, so a chunk alone need not be valid UTF-8. Only the
  // joined value can be checked.
  ASSERT_TRUE(store.store(kService, "K", value).ok());
  EXPECT_EQ(raw("K/1")->back(), 0xC3);
  EXPECT_EQ(raw("K/2")->front(), 0xA9);
  EXPECT_EQ(get("K"), value);
}

TEST_F(SecureStoreTest, RemoveDeletesCountAndChunks) {
  ASSERT_TRUE(store.store(kService, "K", pattern(6000)).ok());
  ASSERT_TRUE(store.remove(kService, "K").ok());
  for (const char* user : {"K", "K/1", "K/2", "K/3"}) EXPECT_EQ(raw(user), std::nullopt) << user;
  EXPECT_EQ(get("K"), std::nullopt);
}

TEST_F(SecureStoreTest, MissingChunkOrInvalidUtf8ReadsNull) {
  ASSERT_TRUE(store.store(kService, "K", pattern(6000)).ok());
  // A hole in the middle makes the whole value null: the store does not join chunks 1 and 3.
  ASSERT_TRUE(backend->remove(kService, "K/2").ok());
  EXPECT_EQ(get("K"), std::nullopt);

  ASSERT_TRUE(backend->write(kService, "B", blob("1")).ok());
  // The byte 0xFF does not occur in UTF-8, so the value is refused although count and chunk are
  // both there.
  ASSERT_TRUE(backend->write(kService, "B/1", Blob{'o', 'k', 0xFF}).ok());
  EXPECT_EQ(get("B"), std::nullopt);
}

// The three chunks stay as they are and only the count entry changes from case to case. A count
// that cannot be parsed is taken as 0 and reads as the empty value, while a valid count larger
// than the stored chunks reads as null.
TEST_F(SecureStoreTest, CountEntryRule) {
  ASSERT_TRUE(backend->write(kService, "K/1", blob("abc")).ok());
  ASSERT_TRUE(backend->write(kService, "K/2", blob("def")).ok());
  ASSERT_TRUE(backend->write(kService, "K/3", blob("ghi")).ok());
  struct Case {
    std::string count;
    std::optional<std::string> value;
  };
  const Case cases[] = {
      {"3", "abcdefghi"},
      {"+3", "abcdefghi"},
      {"2", "abcdef"},
      {" 3", ""},
      {"3 ", ""},
      {"-3", ""},
      {"+", ""},
      {"", ""},
      {"3a", ""},
      {"\xFF", ""},
      {"18446744073709551616", ""},  // one past the largest 64-bit count
      {"4", std::nullopt},           // chunk 4 is missing
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(backend->write(kService, "K", blob(c.count)).ok());
    EXPECT_EQ(get("K"), c.value) << "count " << c.count;
  }
}

// A count that cannot be read is taken as 0, so the store does not know of the older chunks.
// Setting "short" writes K/1 again and leaves K/2 and K/3, and removing deletes the count entry
// alone.
TEST_F(SecureStoreTest, UnreadableCountLeavesOlderChunksOnSetAndRemove) {
  ASSERT_TRUE(store.store(kService, "K", pattern(6000)).ok());
  ASSERT_TRUE(backend->write(kService, "K", blob("-3")).ok());
  ASSERT_TRUE(store.store(kService, "K", "short").ok());
  EXPECT_EQ(raw("K"), blob("1"));
  EXPECT_TRUE(raw("K/2").has_value());
  EXPECT_TRUE(raw("K/3").has_value());

  ASSERT_TRUE(backend->write(kService, "K", blob(" 3")).ok());
  ASSERT_TRUE(store.remove(kService, "K").ok());
  EXPECT_EQ(raw("K"), std::nullopt);
  EXPECT_TRUE(raw("K/1").has_value());
}

// This count is the largest 64-bit number and parses correctly, so loading, storing and removing
// all have to stop at the first missing chunk instead of counting to the end.
TEST_F(SecureStoreTest, HugeCountIsWalkedOnlyAsFarAsChunksExist) {
  ASSERT_TRUE(backend->write(kService, "K", blob("18446744073709551615")).ok());
  ASSERT_TRUE(backend->write(kService, "K/1", blob("a")).ok());
  EXPECT_EQ(get("K"), std::nullopt);  // chunk 2 is missing
  ASSERT_TRUE(store.store(kService, "K", "v").ok());
  EXPECT_EQ(get("K"), "v");
  ASSERT_TRUE(backend->write(kService, "K", blob("18446744073709551615")).ok());
  ASSERT_TRUE(store.remove(kService, "K").ok());
  EXPECT_EQ(raw("K"), std::nullopt);
  EXPECT_EQ(raw("K/1"), std::nullopt);
}

TEST_F(SecureStoreTest, KeyThatLooksLikeAChunkNamesThatChunk) {
  // 3000 bytes are split into 2560 and 440, so K/2 is the last chunk and the write below replaces
  // it. Key names are not escaped, which is why the two names meet.
  ASSERT_TRUE(store.store(kService, "K", pattern(3000)).ok());
  ASSERT_TRUE(backend->write(kService, "K/2", blob("zz")).ok());
  EXPECT_EQ(get("K"), pattern(3000).substr(0, 2560) + "zz");
  // The chunk entry read as a key of its own: "zz" is not a count, so it holds the empty value.
  EXPECT_EQ(get("K/2"), std::string());
}

TEST_F(SecureStoreTest, UserNameLimit) {
  const std::string text = "Attribute 'user' is longer than platform limit of 513 chars";
  // The limit applies to the entry name, and chunk 1 adds "/1". Keys of 512 and 513 characters fit
  // by themselves, but their first chunk would need 514 and 515. An empty value has no chunks, so
  // it can still be stored.
  for (size_t len : {512u, 513u}) {
    const std::string key(len, 'k');
    EXPECT_EQ(get(key), std::nullopt);
    auto st = store.store(kService, key, "value");
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(st.code(), text);
    EXPECT_EQ(raw(key), std::nullopt);  // nothing was written
    ASSERT_TRUE(store.store(kService, key, "").ok());
    EXPECT_EQ(get(key), std::string());
  }
  // At 514 the key's own entry is too long, so loading, removing and storing an empty value fail
  // as well.
  const std::string key(514, 'k');
  EXPECT_EQ(store.load(kService, key).code(), text);
  EXPECT_EQ(store.store(kService, key, "").code(), text);
  EXPECT_EQ(store.remove(kService, key).code(), text);
}

// Both values have 6000 bytes and so the same count of 3. A mix of their chunks would have a valid
// layout and shows in the content alone.
TEST_F(SecureStoreTest, ConcurrentSetsReadBackOneValueNeverAMix) {
  const std::string a = std::string(6000, 'a');
  const std::string b = std::string(6000, 'b');
  ASSERT_TRUE(store.store(kService, "K", a).ok());
  // Fewer rounds over the real service, where each entry costs calls to another process.
  const int rounds = secret_service_backend() ? 4 : 200;
  std::vector<std::string> seen;
  std::mutex seen_mu;
  for (int r = 0; r < rounds; ++r) {
    std::thread ta([&] { EXPECT_TRUE(store.store(kService, "K", a).ok()); });
    std::thread tb([&] { EXPECT_TRUE(store.store(kService, "K", b).ok()); });
    std::thread reader([&] {
      auto v = store.load(kService, "K");
      // Returns from the reader's lambda alone, so that round adds nothing to seen and the threads
      // are still joined.
      ASSERT_TRUE(v.ok());
      std::lock_guard lock(seen_mu);
      // Null is stored as a marker that equals neither value, so a read that found a chunk missing
      // also fails the check at the end.
      seen.push_back(v->value_or("<null>"));
    });
    ta.join();
    tb.join();
    reader.join();
    auto after = get("K");
    // Both writers have been joined, so this read sees the result of whichever store came last.
    ASSERT_TRUE(after == a || after == b) << "round " << r;
  }
  for (const auto& v : seen) EXPECT_TRUE(v == a || v == b) << v.substr(0, 20);
}

}  // namespace
}  // namespace vantor::secure_store
