/*
 * Supplies the in-memory backend for the shared secure store cases and adds tests that need its
 * extra controls: forced failures, call counts and the list of stored names. The chunk count
 * parser is tested directly and the store through its own calls. The last test registers the three
 * commands with a dispatcher and sends requests through a headless app, so values and errors pass
 * the whole way from the window to the backend.
 */
#include <gtest/gtest.h>

#include <limits>

#include "desktop/dispatcher.hpp"
#include "secure_store/secure_store.hpp"
#include "secure_store_backend.hpp"
#include "shell/headless/headless_app.hpp"

namespace vantor::secure_store {

// A new, empty backend for each call, so the shared cases cannot see each other's entries.
std::shared_ptr<CredentialBackend> make_test_backend() {
  return std::make_shared<MemoryCredentials>();
}
// Tells the shared cases that calls are cheap, so the concurrency test runs its larger number of
// rounds.
bool secret_service_backend() {
  return false;
}

namespace {

const std::string kService = "com.vantor.desktop";

// Accepts one optional plus sign followed by ASCII digits, leading zeros included. Anything else
// gives 0, and so does a number above the 64-bit range, which is neither wrapped nor cut to the
// maximum. The caller therefore cannot tell bad text from a real "0".
TEST(ChunkCount, ParsesOnlyPlainDecimal) {
  struct Case {
    std::string text;
    uint64_t count;
  };
  const Case cases[] = {{"0", 0},
                        {"7", 7},
                        {"+3", 3},
                        {"007", 7},
                        {"18446744073709551615", std::numeric_limits<uint64_t>::max()},
                        {"18446744073709551616", 0},
                        {"99999999999999999999", 0},
                        {" 3", 0},
                        {"3 ", 0},
                        {"-3", 0},
                        {"+", 0},
                        {"-", 0},
                        {"", 0},
                        {"++3", 0},
                        {"\xEF\xBC\x93", 0}};  // a full-width digit
  for (const auto& c : cases)
    EXPECT_EQ(parse_chunk_count(Blob(c.text.begin(), c.text.end())), c.count) << c.text;
}

TEST(SecureStoreFailures, FirstFailingStepEndsTheCallWithItsText) {
  auto mem = std::make_shared<MemoryCredentials>();
  SecureStore store(mem);
  ASSERT_TRUE(store.store(kService, "K", std::string(6000, 'a')).ok());

  // The new value also needs three chunks. K/1 is written, K/2 fails, and the call ends there with
  // the backend's text unchanged.
  mem->fail_on(MemoryCredentials::Op::Write, "K/2", "Platform secure storage failure: boom");
  auto st = store.store(kService, "K", std::string(6000, 'b'));
  ASSERT_FALSE(st.ok());
  EXPECT_EQ(st.code(), "Platform secure storage failure: boom");
  // Chunk 1 was replaced, the count was not written.
  auto count = mem->read(kService, "K");
  // The count is written after the chunks, so a failure among them leaves the old entry in place.
  EXPECT_EQ(**count, Blob({'3'}));

  mem->fail_on(MemoryCredentials::Op::Read, "K", "Couldn't access platform secure storage: gone");
  EXPECT_EQ(store.load(kService, "K").code(), "Couldn't access platform secure storage: gone");
  // Taken just before the call, so the comparison covers the writes of that call alone. Storing
  // reads the old count first, and when that read fails nothing may be written.
  const auto writes = mem->calls(MemoryCredentials::Op::Write);
  EXPECT_EQ(store.store(kService, "K", "x").code(),
            "Couldn't access platform secure storage: gone");
  EXPECT_EQ(mem->calls(MemoryCredentials::Op::Write), writes);  // nothing written
}

// No chunk exists beside the huge count, so removal has to stop at the first one it misses. The
// bound of 5 leaves room for reading and removing the count and for that one probe.
TEST(SecureStoreFailures, HugeCountCostsAFewCallsNotBillions) {
  auto mem = std::make_shared<MemoryCredentials>();
  SecureStore store(mem);
  std::string huge = "18446744073709551615";
  ASSERT_TRUE(mem->write(kService, "K", Blob(huge.begin(), huge.end())).ok());
  ASSERT_TRUE(store.remove(kService, "K").ok());
  EXPECT_LE(mem->calls(MemoryCredentials::Op::Read) + mem->calls(MemoryCredentials::Op::Remove),
            5u);
}

TEST(SecureStoreCommands, GetSetRemoveThroughTheDispatcher) {
  shell::HeadlessApp app;
  ASSERT_TRUE(app.create_window(shell::window_options("main")).ok());
  auto mem = std::make_shared<MemoryCredentials>();
  // Shared ownership, because each of the three command handlers keeps its own reference to the
  // store.
  auto store = std::make_shared<SecureStore>(mem);
  desktop::Dispatcher d;
  d.bind("secure_store_get",
         [store](shell::CommandCall& c) { return secure_store_get(*store, c); });
  d.bind("secure_store_set",
         [store](shell::CommandCall& c) { return secure_store_set(*store, c); });
  d.bind("secure_store_remove",
         [store](shell::CommandCall& c) { return secure_store_remove(*store, c); });
  shell::Handlers h;
  // Hands the app's requests to the dispatcher. It captures d by reference, so requests may run
  // only while d exists.
  h.invoke = [&d](shell::App& a, shell::InvokeRequest r, shell::Responder resp) {
    return d.invoke(a, std::move(r), std::move(resp));
  };
  app.set_handlers(std::move(h));
  ASSERT_TRUE(app.build({}).ok());

  // JSON text with a character outside ASCII and an escaped quote. It is sent as a plain string
  // and must come back byte for byte, not parsed or escaped once more.
  const std::string session = "{\"access_token\":\"\xE2\x9C\x93\",\"quote\":\"\\\"\"}";
  // A short value makes two entries, the count and chunk 1. Their stored names are the user name,
  // a dot and the service, as in "sb-auth/1.com.vantor.desktop".
  auto set = app.invoke_wait("main", "secure_store_set",
                             shell::Json{{"key", "sb-auth"}, {"value", session}});
  ASSERT_FALSE(set.is_error()) << set.error;
  EXPECT_TRUE(set.json.is_null());
  // The service name is the application's identifier.
  EXPECT_EQ(mem->targets(), (std::vector<std::string>{"sb-auth.com.vantor.desktop",
                                                      "sb-auth/1.com.vantor.desktop"}));
  auto get = app.invoke_wait("main", "secure_store_get", shell::Json{{"key", "sb-auth"}});
  ASSERT_FALSE(get.is_error());
  EXPECT_EQ(get.json, session);
  // Removing answers null, and reading the key afterwards answers null too instead of an error.
  auto rm = app.invoke_wait("main", "secure_store_remove", shell::Json{{"key", "sb-auth"}});
  EXPECT_TRUE(rm.json.is_null());
  EXPECT_TRUE(
      app.invoke_wait("main", "secure_store_get", shell::Json{{"key", "sb-auth"}}).json.is_null());
  auto bad =
      app.invoke_wait("main", "secure_store_get", shell::Json{{"key", std::string(600, 'k')}});
  // 600 characters exceed the limit of 513, and the store's text reaches the caller as the error
  // of the command.
  ASSERT_TRUE(bad.is_error());
  EXPECT_EQ(bad.error, "Attribute 'user' is longer than platform limit of 513 chars");
  // Without a value the command fails before anything is stored. The empty list below also
  // confirms that the earlier removal took both the count and the chunk.
  auto missing = app.invoke_wait("main", "secure_store_set", shell::Json{{"key", "k"}});
  EXPECT_TRUE(missing.is_error());
  EXPECT_TRUE(mem->targets().empty());
}

}  // namespace
}  // namespace vantor::secure_store
