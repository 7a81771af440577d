// The embedded front end: one blob of brotli streams with a sorted index, referenced in place.
// Blob layout (little-endian): "VNTASSET", u32 version (1), u32 count, then per entry
// u32 key length, u64 offset, u64 compressed length, u64 raw length, key bytes; then the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"
#include "shell/types.hpp"

namespace vantor::shell {

struct AssetEntry {
  std::string_view key;  // "/widget/index.html"
  const uint8_t* data = nullptr;
  size_t compressed_size = 0;
  size_t raw_size = 0;
};

class EmbeddedAssetTable {
 public:
  EmbeddedAssetTable() = default;
  // The blob must outlive the table.
  static Result<EmbeddedAssetTable> parse(const uint8_t* blob, size_t size);

  const AssetEntry* find(std::string_view key) const;
  size_t size() const { return entries_.size(); }
  const std::vector<AssetEntry>& entries() const { return entries_; }

 private:
  std::vector<AssetEntry> entries_;  // sorted by key
};

inline constexpr const char* kAssetMagic = "VNTASSET";
inline constexpr uint32_t kAssetBlobVersion = 1;

// The key a request path resolves to: percent-decoded, one trailing "/" removed, then the key,
// key + ".html", key + "/index.html", and the root page, first hit wins. Query and fragment are
// ignored. Fails with "asset not found: <path>" when not even the root page exists.
Result<std::string> resolve_asset_key(const EmbeddedAssetTable& table, std::string_view path);

// Percent-decoding; a malformed escape stays as written.
std::string percent_decode(std::string_view s);

// From the extension, else from the leading bytes.
std::string content_type_for(std::string_view key, const Bytes& head);

// The entry's content.
Result<Bytes> decompress_asset(const AssetEntry& entry);

}  // namespace vantor::shell
