/*
 * Pure functions for the tus exchange: encoding for the create request, strict reading of offsets,
 * and percentage and age arithmetic. They share no state and do no I/O, so they can be called in
 * any order; tus_metadata builds on base64, and parse_upload_offset on is_header_text.
 */
#include "upload/tus_protocol.hpp"

#include <algorithm>
#include <cmath>

namespace vantor::upload {

std::string base64(std::string_view bytes) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Four characters for each started group of three bytes: 4 bytes give (4 + 2) / 3 * 4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    uint32_t v = (uint32_t(uint8_t(bytes[i])) << 16) | (uint32_t(uint8_t(bytes[i + 1])) << 8) |
                 uint32_t(uint8_t(bytes[i + 2]));
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  size_t rest = bytes.size() - i;
  if (rest > 0) {
    uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
    if (rest == 2) v |= uint32_t(uint8_t(bytes[i + 1])) << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    // One byte left over gives two characters and "==", two give three and "=": "M" becomes
    // "TQ==", "Ma" becomes "TWE=".
    out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string tus_metadata(std::string_view bucket, std::string_view object,
                         std::string_view content_type) {
  return "bucketName " + base64(bucket) + ",objectName " + base64(object) + ",contentType " +
         base64(content_type);
}

bool is_header_text(std::string_view value) {
  return std::all_of(value.begin(), value.end(), [](char ch) {
    auto c = static_cast<unsigned char>(ch);
    return c == '\t' || (c >= 0x20 && c <= 0x7e);
  });
}

std::optional<uint64_t> parse_upload_offset(const std::string* value,
                                            std::optional<uint64_t> limit) {
  if (!value || value->empty() || !is_header_text(*value)) return std::nullopt;
  std::string_view digits(*value);
  if (digits.front() == '+') digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  uint64_t n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    uint64_t d = static_cast<uint64_t>(c - '0');
    // Tested before multiplying, as unsigned overflow would wrap silently: 18446744073709551615
    // passes, 18446744073709551616 does not.
    if (n > (UINT64_MAX - d) / 10) return std::nullopt;
    n = n * 10 + d;
  }
  if (limit && n > *limit) return std::nullopt;
  return n;
}

int progress_percent(uint64_t offset, uint64_t size) {
  if (size == 0) return 100;
  double p = std::round(static_cast<double>(offset) / static_cast<double>(size) * 100.0);
  // 1 of 8 is 12.5 and gives 13; an offset beyond the size is held at 100.
  return static_cast<int>(std::clamp(p, 0.0, 100.0));
}

bool kept_url_is_fresh(uint64_t now_ms, uint64_t created_ms) {
  // Guards the unsigned subtraction, which would wrap to a huge age if the clock had gone back.
  uint64_t age = now_ms > created_ms ? now_ms - created_ms : 0;
  return age < kKeptUrlMaxAgeMs;
}

}  // namespace vantor::upload
