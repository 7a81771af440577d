/*
 * Reads minisign key and signature files and checks data against them with libsodium. Both readers
 * split the text with lines_of and decode the Base64 lines with base64_decode, which must consume
 * the whole line. minisign_verify goes from layout to algorithm to key id, then checks the
 * signature over the data and last the global signature. Success is returned after both checks
 * have passed.
 */
#include "shell/minisign.hpp"

#include <sodium.h>

#include <cstring>
#include <vector>

namespace vantor::shell {
namespace {

// Blank lines at the end are dropped, so a final newline does not change the line counts the
// callers test; blank lines in between still count.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> out;
  size_t start = 0;
  while (start < text.size()) {
    auto nl = text.find('\n', start);
    std::string_view line = text.substr(start, nl == std::string_view::npos ? nl : nl - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    out.push_back(line);
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

bool sodium_ready() {
  // sodium_init returns 1 when the library was already set up and -1 on failure. The static runs
  // it once, even with several threads calling.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

}  // namespace

Result<Bytes> base64_decode(std::string_view text) {
  if (!sodium_ready()) return error("sodium_init_failed");
  // Three bytes for four characters plus three spare: 56 characters get 45 bytes, enough for the
  // 42 they decode to.
  Bytes out(text.size() / 4 * 3 + 3);
  size_t len = 0;
  const char* end = nullptr;
  if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &len, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size())
    return error("base64_invalid");
  out.resize(len);
  return out;
}

std::string base64_encode(const Bytes& data) {
  (void)sodium_ready();
  std::string out(sodium_base64_ENCODED_LEN(data.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), data.data(), data.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  // The computed length includes the terminating NUL: three bytes give 5, cut here to 4.
  out.resize(std::strlen(out.c_str()));
  return out;
}

Result<MinisignKey> parse_minisign_public_key(std::string_view file_text) {
  auto lines = lines_of(file_text);
  if (lines.size() != 2 || lines[0].rfind("untrusted comment:", 0) != 0)
    return error("minisign_key_invalid");
  auto raw = base64_decode(lines[1]);
  // 42 bytes are the two algorithm letters, 8 of key id and 32 of key.
  if (!raw || raw->size() != 42 || (*raw)[0] != 'E' || (*raw)[1] != 'd')
    return error("minisign_key_invalid");
  MinisignKey k;
  std::memcpy(k.id.data(), raw->data() + 2, 8);
  std::memcpy(k.key.data(), raw->data() + 10, 32);
  return k;
}

Status minisign_verify(const MinisignKey& key, std::string_view signature_file, const Bytes& data) {
  if (!sodium_ready()) return error("sodium_init_failed");
  auto lines = lines_of(signature_file);
  constexpr std::string_view kTrusted = "trusted comment: ";
  if (lines.size() != 4 || lines[0].rfind("untrusted comment:", 0) != 0 ||
      lines[2].rfind(kTrusted, 0) != 0)
    return error("signature_invalid");
  auto sig = base64_decode(lines[1]);
  auto global = base64_decode(lines[3]);
  // 74 bytes are two algorithm letters, 8 of key id and 64 of signature.
  if (!sig || sig->size() != 74 || !global || global->size() != 64)
    return error("signature_invalid");
  bool prehashed;
  if ((*sig)[0] == 'E' && (*sig)[1] == 'd')
    prehashed = false;
  else if ((*sig)[0] == 'E' && (*sig)[1] == 'D')
    prehashed = true;
  else
    return error("signature_invalid");
  if (std::memcmp(sig->data() + 2, key.id.data(), 8) != 0) return error("signature_key_mismatch");
  const uint8_t* signature = sig->data() + 10;

  int rc;
  if (prehashed) {
    uint8_t digest[crypto_generichash_BYTES_MAX];
    crypto_generichash(digest, sizeof digest, data.data(), data.size(), nullptr, 0);
    rc = crypto_sign_verify_detached(signature, digest, sizeof digest, key.key.data());
  } else {
    rc = crypto_sign_verify_detached(signature, data.data(), data.size(), key.key.data());
  }
  if (rc != 0) return error("signature_mismatch");

  std::string_view comment = lines[2].substr(kTrusted.size());
  // The global signature covers the 64 signature bytes followed by the comment text without its
  // prefix, so a changed comment or one taken from another signature fails.
  Bytes signed_comment(signature, signature + 64);
  signed_comment.insert(signed_comment.end(), comment.begin(), comment.end());
  if (crypto_sign_verify_detached(global->data(), signed_comment.data(), signed_comment.size(),
                                  key.key.data()) != 0)
    return error("signature_mismatch");
  return {};
}

}  // namespace vantor::shell
