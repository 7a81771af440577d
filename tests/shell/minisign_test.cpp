/*
 * Exercises minisign key parsing and signature checking, the updater's package check, and its
 * reading of manifests and versions. The signing tests make fresh key pairs with Signer and sign a
 * generated package, so they need no key files. Where the reason for a refusal matters, the status
 * code is compared: a foreign key id, a signature that does not hold and unreadable text each give
 * their own.
 */
#include <gtest/gtest.h>
#include <sodium.h>

#include "shell/minisign.hpp"
#include "shell/updater.hpp"
#include "tests/shell/minisign_signer.hpp"

using namespace vantor;
using namespace vantor::shell;
using namespace vantor::shell::testing;

namespace {

Bytes package() {
  Bytes b(100000);
  // The cast keeps the low byte, so i = 9 gives 279 - 256 = 23. The content is the same on every
  // call, which lets signing and verifying each build their own copy.
  for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 31);
  return b;
}

}  // namespace

TEST(Minisign, SignaturesOfBothKindsVerify) {
  Signer s;
  auto key = parse_minisign_public_key(s.public_file());
  ASSERT_TRUE(key.ok());
  EXPECT_TRUE(minisign_verify(*key, s.sign(package(), true), package()).ok());
  EXPECT_TRUE(minisign_verify(*key, s.sign(package(), false), package()).ok());
}

TEST(Minisign, AnythingAlteredFailsToVerify) {
  Signer s, other;
  auto key = *parse_minisign_public_key(s.public_file());
  Bytes changed = package();
  changed[5000] ^= 1;
  EXPECT_EQ(minisign_verify(key, s.sign(package(), true), changed).code(), "signature_mismatch");
  EXPECT_EQ(minisign_verify(key, s.sign(package(), false), changed).code(), "signature_mismatch");
  // Another key, with its own id or posing under ours.
  EXPECT_EQ(minisign_verify(key, other.sign(package(), true), package()).code(),
            "signature_key_mismatch");
  // With the id matching, the check gets past the id comparison and has to fail on the signature
  // itself.
  EXPECT_EQ(minisign_verify(key, other.sign(package(), true, "t", s.id), package()).code(),
            "signature_mismatch");
  // The trusted comment is covered by the global signature.
  std::string sig = s.sign(package(), true, "timestamp:1 file:vantor.pkg");
  auto at = sig.find("vantor.pkg");
  // Ten characters replace ten, and the package signature still holds, so only the global
  // signature can catch the change.
  sig.replace(at, 10, "other.pkgx");
  EXPECT_EQ(minisign_verify(key, sig, package()).code(), "signature_mismatch");
  EXPECT_EQ(minisign_verify(key, "untrusted comment: x\nnot base64\n", package()).code(),
            "signature_invalid");
}

TEST(Minisign, MalformedKeysAreRefused) {
  EXPECT_FALSE(parse_minisign_public_key("just one line").ok());
  // Four base64 characters with one pad hold two bytes, far short of the 42 a key takes.
  EXPECT_FALSE(parse_minisign_public_key("untrusted comment: k\nRWQ=\n").ok());
  // Here the length is right, so the refusal has to come from the first line or the algorithm
  // letters.
  EXPECT_FALSE(
      parse_minisign_public_key("comment: k\n" + base64_encode(Bytes(42, 'E')) + "\n").ok());
}

TEST(Updater, OnlyAPackageSignedWithTheConfiguredKeyIsAccepted) {
  Signer release, attacker;
  std::string pubkey = b64(release.public_file());
  // verify_update takes the key file and the signature file each wrapped in one more layer of
  // base64, hence b64 around both.
  EXPECT_TRUE(verify_update(pubkey, b64(release.sign(package(), true)), package()).ok());
  EXPECT_FALSE(verify_update(pubkey, b64(attacker.sign(package(), true)), package()).ok());
  EXPECT_FALSE(verify_update("", b64(release.sign(package(), true)), package()).ok());
  EXPECT_FALSE(verify_update(pubkey, "", package()).ok());
}

TEST(Updater, ManifestAndVersions) {
  auto m = parse_update_manifest(Json::parse(R"({"version":"0.40.1","notes":"n",
      "pub_date":"2026-12-01T00:00:00Z",
      "platforms":{"linux-x86_64":{"url":"https://x/p","signature":"c2ln"}}})"));
  ASSERT_TRUE(m.ok());
  EXPECT_EQ(m->url, "https://x/p");
  EXPECT_EQ(parse_update_manifest(Json::parse(R"({"version":"1.0.0","platforms":{}})")).code(),
            "update_platform_missing");
  // Each row asks whether a is newer than b. Parts compare as numbers, so 0.100.0 beats 0.99.0 and
  // 010 equals 10; a leading v is ignored, and a pre-release ranks below its release.
  const struct {
    const char* a;
    const char* b;
    bool newer;
  } cases[] = {{"0.40.0", "0.39.0", true},
               {"v0.39.1", "0.39.0", true},
               {"0.39.0", "0.39.0", false},
               {"0.38.9", "0.39.0", false},
               {"0.39.0", "0.39.0-beta", true},
               {"0.39.0-beta", "0.39.0", false},
               {"0.100.0", "0.99.0", true},
               {"junk", "0.1.0", false},
               // Numbers past any integer type compare by value instead of throwing.
               {"1.0.99999999999999999999999", "1.0.9", true},
               {"1.0.9", "1.0.99999999999999999999999", false},
               {"99999999999999999999.0.0", "99999999999999999998.9.9", true},
               {"1.0.000000000000000000000010", "1.0.9", true},
               {"1.0.010", "1.0.10", false},
               {"1.0.0", "1.0.00", false}};
  for (const auto& c : cases) EXPECT_EQ(version_is_newer(c.a, c.b), c.newer) << c.a << " " << c.b;
}
