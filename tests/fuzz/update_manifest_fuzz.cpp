// libFuzzer target: an update manifest, its version against others, and a minisign signature
// file. The input is the manifest's JSON, a line "--", then the signature file; in the signature
// file "$SIG", "$SIGD" (pre-hashed) and "$GLOBAL" stand for the real signatures of the manifest
// text by the target's own key, so that mutations reach the checks behind a valid signature. A
// version is never newer than itself nor than one that is newer than it, and a signature verifies
// only when it is the key's own.
#include <sodium.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "shell/minisign.hpp"
#include "shell/updater.hpp"

using namespace vantor::shell;

namespace {

struct Signer {
  uint8_t pk[crypto_sign_PUBLICKEYBYTES];
  uint8_t sk[crypto_sign_SECRETKEYBYTES];
  MinisignKey key;
  Signer() {
    if (sodium_init() < 0) std::abort();
    uint8_t seed[crypto_sign_SEEDBYTES] = {7};
    crypto_sign_seed_keypair(pk, sk, seed);
    for (size_t i = 0; i < key.id.size(); ++i) key.id[i] = static_cast<uint8_t>(0xA0 + i);
    std::memcpy(key.key.data(), pk, sizeof pk);
  }
  // "Ed" or "ED" (pre-hashed), the key id and the signature of `data`.
  Bytes signature(const Bytes& data, bool prehashed) const {
    Bytes out = {'E', static_cast<uint8_t>(prehashed ? 'D' : 'd')};
    out.insert(out.end(), key.id.begin(), key.id.end());
    uint8_t sig[crypto_sign_BYTES];
    if (prehashed) {
      uint8_t digest[crypto_generichash_BYTES_MAX];
      crypto_generichash(digest, sizeof digest, data.data(), data.size(), nullptr, 0);
      crypto_sign_detached(sig, nullptr, digest, sizeof digest, sk);
    } else {
      crypto_sign_detached(sig, nullptr, data.data(), data.size(), sk);
    }
    out.insert(out.end(), sig, sig + sizeof sig);
    return out;
  }
  Bytes global(const Bytes& signature, const std::string& comment) const {
    Bytes text(signature.begin() + 10, signature.end());
    text.insert(text.end(), comment.begin(), comment.end());
    uint8_t sig[crypto_sign_BYTES];
    crypto_sign_detached(sig, nullptr, text.data(), text.size(), sk);
    return Bytes(sig, sig + sizeof sig);
  }
};

void replace_all(std::string& s, const std::string& from, const std::string& to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

// The text after "trusted comment: " on the third line, as the verifier reads it.
std::string trusted_comment(const std::string& file) {
  size_t start = 0;
  for (int line = 0; line < 2; ++line) {
    start = file.find('\n', start);
    if (start == std::string::npos) return "";
    ++start;
  }
  auto end = file.find('\n', start);
  std::string line = file.substr(start, end == std::string::npos ? end : end - start);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const std::string prefix = "trusted comment: ";
  return line.rfind(prefix, 0) == 0 ? line.substr(prefix.size()) : "";
}

void check_versions(const std::string& v) {
  for (const char* other : {"0.0.0", "1.2.3", "1.2.3-beta", "v10.0.0", "99999999999.0.0"}) {
    if (version_is_newer(v, other) && version_is_newer(other, v)) std::abort();
  }
  if (version_is_newer(v, v)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Signer signer;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const auto cut = input.find("\n--\n");
  const std::string manifest_text = input.substr(0, cut);
  std::string signature_file = cut == std::string::npos ? "" : input.substr(cut + 4);

  const auto manifest = Json::parse(manifest_text, nullptr, false);
  if (!manifest.is_discarded()) {
    auto parsed = parse_update_manifest(manifest);
    if (parsed.ok()) check_versions(parsed->version);
  }
  check_versions(manifest_text.substr(0, 64));

  const Bytes signed_data(manifest_text.begin(), manifest_text.end());
  const bool prehashed = signature_file.find("$SIGD") != std::string::npos;
  const Bytes plain = signer.signature(signed_data, false);
  const Bytes hashed = signer.signature(signed_data, true);
  const std::string comment_before = trusted_comment(signature_file);
  replace_all(signature_file, "$SIGD", base64_encode(hashed));
  replace_all(signature_file, "$SIG", base64_encode(plain));
  replace_all(signature_file, "$GLOBAL",
              base64_encode(signer.global(prehashed ? hashed : plain, comment_before)));
  const auto verified = minisign_verify(signer.key, signature_file, signed_data);
  if (verified.ok() && signature_file.find(base64_encode(plain)) == std::string::npos &&
      signature_file.find(base64_encode(hashed)) == std::string::npos)
    std::abort();

  // The same file and key as the updater receives them: Base64 of each file.
  const std::string key_file = "untrusted comment: fuzz key\n" + base64_encode([&] {
                                 Bytes k = {'E', 'd'};
                                 k.insert(k.end(), signer.key.id.begin(), signer.key.id.end());
                                 k.insert(k.end(), signer.key.key.begin(), signer.key.key.end());
                                 return k;
                               }()) +
                               "\n";
  const auto via_updater = verify_update(
      base64_encode(Bytes(key_file.begin(), key_file.end())),
      base64_encode(Bytes(signature_file.begin(), signature_file.end())), signed_data);
  if (via_updater.ok() != verified.ok()) std::abort();
  (void)parse_minisign_public_key(signature_file);
  (void)base64_decode(manifest_text);
  return 0;
}
