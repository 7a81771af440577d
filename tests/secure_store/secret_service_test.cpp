#include <gtest/gtest.h>

#include <cstdlib>

#include "secure_store/secret_service.hpp"
#include "secure_store/secure_store.hpp"
#include "secure_store_backend.hpp"

namespace vantor::secure_store {

std::shared_ptr<CredentialBackend> make_test_backend() {
  return std::make_shared<SecretServiceCredentials>();
}
bool secret_service_backend() {
  return true;
}

namespace {

TEST(SecretService, BinaryBlobsRoundTrip) {
  SecretServiceCredentials s;
  Blob bytes = {0x00, 0xFF, 0xC3, 0x0A, 0x00, 0x41};
  ASSERT_TRUE(s.write("com.vantor.desktop.test", "bin", bytes).ok());
  auto back = s.read("com.vantor.desktop.test", "bin");
  ASSERT_TRUE(back.ok()) << back.code();
  EXPECT_EQ(**back, bytes);
  // Another service's entry of the same user name is a different credential.
  EXPECT_EQ(*s.read("com.vantor.other", "bin"), std::nullopt);
}

TEST(SecretService, NoReachableStoreIsAnErrorNotAFallback) {
  // A bus address that leads nowhere; this process has not talked to the bus yet.
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/vantor-test-bus", 1);
  SecureStore store(std::make_shared<SecretServiceCredentials>());
  const std::string prefix = "Couldn't access platform secure storage: ";
  auto set = store.store("com.vantor.desktop.test", "K", "secret");
  ASSERT_FALSE(set.ok());
  EXPECT_EQ(set.code().rfind(prefix, 0), 0u) << set.code();
  auto get = store.load("com.vantor.desktop.test", "K");
  ASSERT_FALSE(get.ok());
  EXPECT_EQ(get.code().rfind(prefix, 0), 0u) << get.code();
}

}  // namespace
}  // namespace vantor::secure_store
