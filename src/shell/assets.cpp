/*
 * Serves the front end out of a binary blob linked to the program's pages. parse checks the index
 * once and records views into the blob, without copying or decompressing anything. A request path
 * is then turned into a key by resolve_asset_key, looked up with find, and unpacked by
 * decompress_asset. content_type_for names the media type from the key, or from the unpacked bytes
 * when the extension does not tell. Lookup relies on the strict key order that parse enforces.
 */
#include "shell/assets.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <cstring>

namespace vantor::shell {
namespace {

// Builds the value byte by byte, so it depends on neither the host's byte order nor the alignment
// of p. Bytes 01 02 00 00 read as uint32_t give 1 + 2 * 256 = 513.
template <class T>
T read_le(const uint8_t* p) {
  T v = 0;
  for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<T>(p[i]) << (8 * i);
  return v;
}

constexpr size_t kHeader = 16;
// The fixed part of an index entry, 28 bytes: key length at 0, data offset at 4, compressed length
// at 12, raw length at 20. The key bytes follow it.
constexpr size_t kEntryFixed = 4 + 8 + 8 + 8;

std::string lower_ext(std::string_view key) {
  auto slash = key.rfind('/');
  auto dot = key.rfind('.');
  // A dot before the last slash belongs to a folder name: "/v1.2/page" has no extension, while
  // "/v1.2/app.JS" gives "js".
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  std::string ext(key.substr(dot + 1));
  for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

bool starts(const Bytes& b, std::string_view prefix) {
  return b.size() >= prefix.size() && std::memcmp(b.data(), prefix.data(), prefix.size()) == 0;
}

}  // namespace

Result<EmbeddedAssetTable> EmbeddedAssetTable::parse(const uint8_t* blob, size_t size) {
  // The size test must come first, as it keeps the magic, version and count reads inside the blob.
  if (!blob || size < kHeader || std::memcmp(blob, kAssetMagic, 8) != 0)
    return error("asset_blob_invalid");
  if (read_le<uint32_t>(blob + 8) != kAssetBlobVersion) return error("asset_blob_version");
  uint32_t count = read_le<uint32_t>(blob + 12);
  EmbeddedAssetTable t;
  t.entries_.reserve(count);
  size_t pos = kHeader;
  for (uint32_t i = 0; i < count; ++i) {
    // pos never passes size, because both steps that advance it are checked beforehand; the
    // unsigned subtraction therefore cannot wrap.
    if (size - pos < kEntryFixed) return error("asset_blob_truncated");
    uint32_t klen = read_le<uint32_t>(blob + pos);
    uint64_t off = read_le<uint64_t>(blob + pos + 4);
    uint64_t clen = read_le<uint64_t>(blob + pos + 12);
    uint64_t rlen = read_le<uint64_t>(blob + pos + 20);
    pos += kEntryFixed;
    if (size - pos < klen) return error("asset_blob_truncated");
    // Compared by subtraction because off + clen could overflow 64 bits and appear to fit.
    if (off > size || clen > size - off) return error("asset_blob_truncated");
    AssetEntry e;
    e.key = std::string_view(reinterpret_cast<const char*>(blob + pos), klen);
    e.data = blob + off;
    e.compressed_size = clen;
    e.raw_size = rlen;
    pos += klen;
    // Keys must rise strictly, which also rejects duplicates. The binary search in find would miss
    // entries in an unsorted table.
    if (!t.entries_.empty() && !(t.entries_.back().key < e.key))
      return error("asset_blob_unsorted");
    t.entries_.push_back(e);
  }
  return t;
}

const AssetEntry* EmbeddedAssetTable::find(std::string_view key) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                             [](const AssetEntry& e, std::string_view k) { return e.key < k; });
  // lower_bound gives the first key not less than the wanted one, so equality still has to be
  // tested. The pointer returned refers into entries_ and lasts only as long as the table keeps
  // them.
  if (it == entries_.end() || it->key != key) return nullptr;
  return &*it;
}

std::string percent_decode(std::string_view s) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    // An escape needs two characters after the "%". "%2F" becomes "/", while "%2" at the end and
    // "%zz" are copied unchanged.
    if (s[i] == '%' && i + 2 < s.size()) {
      int hi = hex(s[i + 1]), lo = hex(s[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    out.push_back(s[i]);
  }
  return out;
}

Result<std::string> resolve_asset_key(const EmbeddedAssetTable& table, std::string_view path) {
  auto cut = path.find_first_of("?#");
  // Cut before decoding, so an encoded "%3F" stays part of the name instead of starting a query.
  if (cut != std::string_view::npos) path = path.substr(0, cut);
  std::string p = percent_decode(path);
  if (!p.empty() && p.back() == '/') p.pop_back();
  // Both "/" and "//" end up here, since one trailing slash has already been removed.
  if (p.empty() || p == "/") p = "index.html";
  std::string key = p.front() == '/' ? p : "/" + p;
  // For "/widget/" the candidates are "/widget", "/widget.html", "/widget/index.html" and
  // "/index.html". An unknown path therefore gets the root page, not an error, as long as that
  // page exists.
  for (const std::string& candidate :
       {key, key + ".html", key + "/index.html", std::string("/index.html")})
    if (table.find(candidate)) return candidate;
  return error("asset not found: " + std::string(path));
}

std::string content_type_for(std::string_view key, const Bytes& head) {
  static const std::pair<const char*, const char*> kByExt[] = {
      {"html", "text/html"},
      {"htm", "text/html"},
      {"js", "text/javascript"},
      {"mjs", "text/javascript"},
      {"css", "text/css"},
      {"svg", "image/svg+xml"},
      {"ico", "image/vnd.microsoft.icon"},
      {"json", "application/json"},
      {"map", "application/json"},
      {"txt", "text/plain"},
      {"xml", "application/xml"},
      {"png", "image/png"},
      {"jpg", "image/jpeg"},
      {"jpeg", "image/jpeg"},
      {"gif", "image/gif"},
      {"webp", "image/webp"},
      {"avif", "image/avif"},
      {"woff", "font/woff"},
      {"woff2", "font/woff2"},
      {"ttf", "font/ttf"},
      {"otf", "font/otf"},
      {"wasm", "application/wasm"},
      {"mp3", "audio/mpeg"},
      {"wav", "audio/wav"},
  };
  std::string ext = lower_ext(key);
  for (const auto& [e, type] : kByExt)
    if (ext == e) return type;
  // The explicit length is required: as a plain literal the leading zero byte would end the view
  // at length 0, and an empty prefix matches everything.
  if (starts(head, std::string_view("\0asm", 4))) return "application/wasm";
  if (starts(head, "\x89PNG")) return "image/png";
  if (starts(head, "\xFF\xD8\xFF")) return "image/jpeg";
  if (starts(head, "GIF8")) return "image/gif";
  // RIFF is a container that WAV uses too, so the form name at bytes 8 to 11 decides.
  if (starts(head, "RIFF") && head.size() >= 12 && std::memcmp(head.data() + 8, "WEBP", 4) == 0)
    return "image/webp";
  if (starts(head, std::string_view("\0\0\1\0", 4))) return "image/vnd.microsoft.icon";
  if (starts(head, "wOFF")) return "font/woff";
  if (starts(head, "wOF2")) return "font/woff2";
  // Text forms: skip leading white space, compare case-insensitively.
  size_t i = 0;
  while (i < head.size() && std::isspace(head[i])) ++i;
  std::string lead;
  // Sixteen characters are enough, as the longest prefix tested below, "<!doctype html", has
  // fourteen.
  for (size_t j = i; j < head.size() && lead.size() < 16; ++j)
    lead.push_back(static_cast<char>(std::tolower(head[j])));
  if (lead.rfind("<!doctype html", 0) == 0 || lead.rfind("<html", 0) == 0) return "text/html";
  if (lead.rfind("<svg", 0) == 0) return "image/svg+xml";
  // An SVG that opens with an XML declaration lands here when its key has no known extension.
  if (lead.rfind("<?xml", 0) == 0) return "application/xml";
  if (lead.rfind("{", 0) == 0 || lead.rfind("[", 0) == 0) return "application/json";
  return "application/octet-stream";
}

Result<Bytes> decompress_asset(const AssetEntry& entry) {
  if (entry.raw_size == 0) return Bytes{};
  Bytes out(entry.raw_size);
  size_t out_size = out.size();
  // out_size goes in as the buffer's capacity and comes back as the bytes written. A longer stream
  // fails in the decoder; a shorter one is caught by the comparison with raw_size.
  auto rc = BrotliDecoderDecompress(entry.compressed_size, entry.data, &out_size, out.data());
  if (rc != BROTLI_DECODER_RESULT_SUCCESS || out_size != entry.raw_size)
    return error("asset_decompress_failed");
  return out;
}

}  // namespace vantor::shell
