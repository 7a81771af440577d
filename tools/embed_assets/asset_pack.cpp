/*
 * Turns a directory tree into one byte blob: a header, an index of keys, then the compressed data.
 * A walk gathers the paths, then each file is read and compressed in memory. The index is written
 * only after that, because its offsets need the compressed sizes. A file that can't be opened or
 * compressed ends the run with an error, not a partial blob.
 */
#include "tools/embed_assets/asset_pack.hpp"

#include <brotli/encode.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

#include "shell/assets.hpp"

namespace vantor::tools {
namespace {

// Shifting fixes little-endian order on every host: 300 in 4 bytes gives 44, 1, 0, 0. n must not
// exceed 8.
void put_le(shell::Bytes& out, uint64_t v, size_t n) {
  for (size_t i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

Result<shell::Bytes> compress(const shell::Bytes& raw) {
  // Files above 1 MiB (the WebAssembly converter, big chunks) at a quality that packs in seconds.
  int quality = raw.size() > (1u << 20) ? 9 : BROTLI_MAX_QUALITY;
  size_t cap = BrotliEncoderMaxCompressedSize(raw.size());
  if (cap == 0) cap = raw.size() + 1024;
  shell::Bytes out(cap);
  // Holds the buffer's capacity going in and the compressed length coming out.
  size_t out_size = out.size();
  if (!BrotliEncoderCompress(quality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, raw.size(),
                             raw.data(), &out_size, out.data()))
    return error("brotli_compress_failed");
  out.resize(out_size);
  return out;
}

}  // namespace

Result<shell::Bytes> pack_assets(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(root, ec)) return error("asset_root_missing");
  // Key order also keeps the blob independent of the order the walk returns entries.
  std::map<std::string, fs::path> files;  // sorted by key
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::string rel = fs::relative(it->path(), root, ec).generic_string();
    if (ec) return error("asset_walk_failed");
    files.emplace("/" + rel, it->path());
  }
  if (ec) return error("asset_walk_failed");

  struct Packed {
    std::string key;
    shell::Bytes data;
    size_t raw_size;
  };
  std::vector<Packed> packed;
  for (const auto& [key, path] : files) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return error("asset_read_failed: " + path.string());
    shell::Bytes raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto c = compress(raw);
    if (!c) return c.error();
    packed.push_back({key, std::move(c).value(), raw.size()});
  }

  // Magic 8, version 4 and count 4 make 16; each entry adds 4 + 8 + 8 + 8 plus its key. A lone
  // "/a" gives 46, its data's offset from the blob's start.
  size_t index_size = 16;
  for (const auto& p : packed) index_size += 28 + p.key.size();
  shell::Bytes out(shell::kAssetMagic, shell::kAssetMagic + 8);
  put_le(out, shell::kAssetBlobVersion, 4);
  put_le(out, packed.size(), 4);
  uint64_t offset = index_size;
  for (const auto& p : packed) {
    put_le(out, p.key.size(), 4);
    put_le(out, offset, 8);
    put_le(out, p.data.size(), 8);
    put_le(out, p.raw_size, 8);
    out.insert(out.end(), p.key.begin(), p.key.end());
    offset += p.data.size();
  }
  // Must follow the index loop's order, or the offsets point at the wrong data.
  for (const auto& p : packed) out.insert(out.end(), p.data.begin(), p.data.end());
  return out;
}

}  // namespace vantor::tools
