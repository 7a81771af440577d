/*
 * Packs a folder of pages into one blob, parses the blob into a table and checks what the shell
 * does with it: finding and decompressing entries, mapping request paths to keys, choosing content
 * types and refusing damaged input. Most tests start from pack(), which runs the real packer over
 * the fixture pages. Table entries point into the blob they were parsed from, so the two have to
 * stay together for as long as entries are used.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "shell/assets.hpp"
#include "tools/embed_assets/asset_pack.hpp"

using namespace vantor;
using namespace vantor::shell;
namespace fs = std::filesystem;

namespace {

const fs::path kFixtures = fs::path(VANTOR_SOURCE_DIR) / "tests/shell/fixtures/pages";

// Keeps the blob next to its table, because the entries refer to bytes inside blob; replacing or
// resizing blob would leave them dangling.
struct Packed {
  Bytes blob;
  EmbeddedAssetTable table;
};

Packed pack(const fs::path& root) {
  auto blob = tools::pack_assets(root);
  EXPECT_TRUE(blob.ok()) << (blob.ok() ? "" : blob.code());
  // The blob moves into p before parsing, so the table is built over the buffer that p owns.
  Packed p{std::move(blob).value(), {}};
  auto t = EmbeddedAssetTable::parse(p.blob.data(), p.blob.size());
  EXPECT_TRUE(t.ok());
  p.table = std::move(t).value();
  return p;
}

Bytes read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(Assets, EveryFileIsPackedUnderItsKeyAndComesBackIntact) {
  auto p = pack(kFixtures);
  size_t files = 0;
  for (auto& e : fs::recursive_directory_iterator(kFixtures)) {
    if (!e.is_regular_file()) continue;
    ++files;
    // A file at tray/index.html below the fixtures gets the key "/tray/index.html"; generic_string
    // keeps forward slashes.
    std::string key = "/" + fs::relative(e.path(), kFixtures).generic_string();
    const AssetEntry* entry = p.table.find(key);
    ASSERT_NE(entry, nullptr) << key;
    auto data = decompress_asset(*entry);
    ASSERT_TRUE(data.ok()) << key;
    EXPECT_EQ(*data, read_file(e.path())) << key;
  }
  // The loop has found an entry for each file, so equal counts mean nothing else was packed.
  EXPECT_EQ(p.table.size(), files);
  // Strictly less: keys are sorted and no key appears twice.
  for (size_t i = 1; i < p.table.entries().size(); ++i)
    EXPECT_LT(p.table.entries()[i - 1].key, p.table.entries()[i].key);
}

TEST(Assets, RequestPathsResolveToTheirEntries) {
  auto p = pack(kFixtures);
  // The expected keys have to exist among the fixture pages, since each one is looked up in the
  // packed table.
  const std::pair<const char*, const char*> cases[] = {
      {"/tray/", "/tray/index.html"},
      {"/tray", "/tray/index.html"},
      {"/tray/index.html", "/tray/index.html"},
      {"/", "/index.html"},
      {"", "/index.html"},
      {"/sessions/%5Bid%5D/", "/sessions/[id]/index.html"},
      {"/sessions/abc", "/index.html"},        // dynamic route: the root page
      {"/images/missing.png", "/index.html"},  // unknown file: the root page, not an error
      {"/data.json?v=3#top", "/data.json"},    // query and fragment ignored
      {"/404", "/404.html"},                   // key + ".html"
      {"/tray//", "/index.html"},              // only one trailing slash goes
      {"/_next/static/style.css", "/_next/static/style.css"},
      {"/%7", "/index.html"},  // a malformed escape stays as written
  };
  for (const auto& [path, key] : cases) {
    auto r = resolve_asset_key(p.table, path);
    ASSERT_TRUE(r.ok()) << path;
    EXPECT_EQ(*r, key) << path;
  }
}

TEST(Assets, WithoutARootPageAnUnknownPathFails) {
  // mkdtemp writes the chosen name over the Xs, so this must be a writable array, not a literal.
  char tmpl[] = "/tmp/vantor-assets-XXXXXX";
  fs::path dir = mkdtemp(tmpl);
  // The temporary stream closes at the end of this statement, so the content is on disk before
  // pack() reads it.
  std::ofstream(dir / "only.css") << "a{}";
  auto p = pack(dir);
  EXPECT_EQ(*resolve_asset_key(p.table, "/only.css"), "/only.css");
  auto missing = resolve_asset_key(p.table, "/nothing/here");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.code(), "asset not found: /nothing/here");
  fs::remove_all(dir);
}

TEST(Assets, ContentTypesComeFromTheExtensionOrTheLeadingBytes) {
  auto bytes = [](std::string_view s) { return Bytes(s.begin(), s.end()); };
  // Rows with an extension have no leading bytes, so the name alone decides; "/noext" rows leave
  // only the bytes. The dot in "/dir.v2/noext" belongs to a folder and is no extension. The wasm
  // row gives its length, 8, because its first byte is zero and would otherwise end the string at
  // once.
  const struct {
    const char* key;
    Bytes head;
    const char* type;
  } cases[] = {
      {"/index.html", {}, "text/html"},
      {"/_next/static/chunks/main-1a2b.js", {}, "text/javascript"},
      {"/_next/static/css/ad7e.css", {}, "text/css"},
      {"/flags/4x3/de.svg", {}, "image/svg+xml"},
      {"/favicon.ico", {}, "image/vnd.microsoft.icon"},
      {"/data.json", {}, "application/json"},
      {"/icon-32.png", {}, "image/png"},
      {"/client-tests/gad7.webp", {}, "image/webp"},
      {"/fonts/Inter-Bold.ttf", {}, "font/ttf"},
      {"/ffmpeg/ffmpeg-core.wasm", {}, "application/wasm"},
      {"/ffmpeg/FFMPEG-CORE.WASM", {}, "application/wasm"},
      {"/noext", bytes(std::string_view("\0asm\1\0\0\0", 8)), "application/wasm"},
      {"/noext", bytes("\x89PNG\r\n"), "image/png"},
      {"/noext", bytes("  <!DOCTYPE html><html>"), "text/html"},
      {"/noext", bytes("<svg xmlns="), "image/svg+xml"},
      {"/noext", bytes("GIF89a"), "image/gif"},
      {"/noext", bytes("\x01\x02\x03"), "application/octet-stream"},
      {"/dir.v2/noext", bytes("{\"a\":1}"), "application/json"},
  };
  for (const auto& c : cases) EXPECT_EQ(content_type_for(c.key, c.head), c.type) << c.key;
}

TEST(Assets, DamagedBlobsAreRefused) {
  auto p = pack(kFixtures);
  Bytes bad_magic = p.blob;
  bad_magic[0] = 'X';
  EXPECT_FALSE(EmbeddedAssetTable::parse(bad_magic.data(), bad_magic.size()).ok());
  EXPECT_FALSE(EmbeddedAssetTable::parse(p.blob.data(), 40).ok());
  Bytes cut(p.blob.begin(), p.blob.end() - 5);
  EXPECT_FALSE(EmbeddedAssetTable::parse(cut.data(), cut.size()).ok());
  // A corrupted stream is an error, not garbage content.
  Bytes corrupt = p.blob;
  auto t = EmbeddedAssetTable::parse(corrupt.data(), corrupt.size());
  ASSERT_TRUE(t.ok());
  const AssetEntry* e = t->find("/app.js");
  ASSERT_NE(e, nullptr);
  // e->data points into corrupt, so flipping bytes there damages the entry already found, with no
  // second parse.
  auto offset = static_cast<size_t>(e->data - corrupt.data());
  for (size_t i = 0; i < e->compressed_size; ++i) corrupt[offset + i] ^= 0x5a;
  EXPECT_FALSE(decompress_asset(*e).ok());
}
