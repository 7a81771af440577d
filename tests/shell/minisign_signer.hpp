// A minisign key pair made in the test, writing minisign's file forms.
#pragma once

#include <gtest/gtest.h>
#include <sodium.h>

#include "shell/minisign.hpp"

namespace vantor::shell::testing {

struct Signer {
  uint8_t pk[crypto_sign_PUBLICKEYBYTES];
  uint8_t sk[crypto_sign_SECRETKEYBYTES];
  uint8_t id[8];

  Signer() {
    // sodium_init gives 1 when it already ran, so a second Signer passes too.
    EXPECT_GE(sodium_init(), 0);
    crypto_sign_keypair(pk, sk);
    randombytes_buf(id, sizeof id);
  }

  std::string public_file() const {
    // The raw key is 2 + 8 + 32 = 42 bytes: algorithm, key id, public key.
    Bytes raw = {'E', 'd'};
    raw.insert(raw.end(), id, id + 8);
    raw.insert(raw.end(), pk, pk + 32);
    return "untrusted comment: minisign public key\n" + base64_encode(raw) + "\n";
  }

  std::string sign(const Bytes& data, bool prehash, const std::string& trusted = "timestamp:1",
                   const uint8_t* key_id = nullptr) const {
    Bytes msg = data;
    if (prehash) {
      // Prehashing signs the 64-byte BLAKE2b digest; the hash reads data, so overwriting msg does
      // no harm.
      msg.resize(crypto_generichash_BYTES_MAX);
      crypto_generichash(msg.data(), msg.size(), data.data(), data.size(), nullptr, 0);
    }
    uint8_t sig[64];
    crypto_sign_detached(sig, nullptr, msg.data(), msg.size(), sk);
    Bytes line = {'E', static_cast<uint8_t>(prehash ? 'D' : 'd')};
    // key_id changes only the id written here. The signature still comes from sk, which lets a
    // test pose as another key.
    line.insert(line.end(), key_id ? key_id : id, (key_id ? key_id : id) + 8);
    line.insert(line.end(), sig, sig + 64);
    // The global signature covers the 64 signature bytes followed by the trusted comment's text,
    // without its "trusted comment: " prefix.
    Bytes global_msg(sig, sig + 64);
    global_msg.insert(global_msg.end(), trusted.begin(), trusted.end());
    Bytes global(64);
    crypto_sign_detached(global.data(), nullptr, global_msg.data(), global_msg.size(), sk);
    return "untrusted comment: signature\n" + base64_encode(line) +
           "\ntrusted comment: " + trusted + "\n" + base64_encode(global) + "\n";
  }
};

inline std::string b64(const std::string& s) {
  return base64_encode(Bytes(s.begin(), s.end()));
}

}  // namespace vantor::shell::testing
