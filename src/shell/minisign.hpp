// Minisign signatures (Ed25519; "ED" signs the BLAKE2b-512 of the file), checked with libsodium.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/result.hpp"
#include "shell/types.hpp"

namespace vantor::shell {

struct MinisignKey {
  std::array<uint8_t, 8> id{};
  std::array<uint8_t, 32> key{};
};

// Standard Base64 (with padding) decoding; fails on anything else.
Result<Bytes> base64_decode(std::string_view text);
std::string base64_encode(const Bytes& data);

// The public-key file: an "untrusted comment:" line, then the Base64 key line.
Result<MinisignKey> parse_minisign_public_key(std::string_view file_text);

// The signature file: untrusted comment, signature line, "trusted comment:" line, global
// signature line. Both signatures must verify and the key ids must match.
Status minisign_verify(const MinisignKey& key, std::string_view signature_file, const Bytes& data);

}  // namespace vantor::shell
