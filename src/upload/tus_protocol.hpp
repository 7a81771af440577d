// The small rules of the tus 1.0.0 exchange: metadata encoding, offset headers, progress and the
// age of a kept upload URL.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantor::upload {

inline constexpr const char* kTusVersion = "1.0.0";
inline constexpr uint64_t kChunkBytes = 6 * 1024 * 1024;
inline constexpr uint64_t kKeptUrlMaxAgeMs = 86'400'000;

// Standard Base64 with padding.
std::string base64(std::string_view bytes);

// "bucketName <b64>,objectName <b64>,contentType <b64>"; an empty value keeps its key's space.
std::string tus_metadata(std::string_view bucket, std::string_view object,
                         std::string_view content_type);

// Visible ASCII and tab only, as a header value must be to be read as text.
bool is_header_text(std::string_view value);

// An "upload-offset" value: decimal digits with an optional leading "+", within u64 and, when a
// limit is given, not above it. Nothing for an absent or unusable value.
std::optional<uint64_t> parse_upload_offset(const std::string* value,
                                            std::optional<uint64_t> limit = std::nullopt);

// offset / size as a whole percentage, halves away from zero, within 0..100.
int progress_percent(uint64_t offset, uint64_t size);

// Whether a URL stored at created_ms is still worth a HEAD at now_ms (a time in the future
// counts as age 0).
bool kept_url_is_fresh(uint64_t now_ms, uint64_t created_ms);

}  // namespace vantor::upload
