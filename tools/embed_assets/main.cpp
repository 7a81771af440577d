// vantor_embed_assets ROOT FALLBACK OUT: packs ROOT (or FALLBACK when ROOT does not exist) into
// the blob file OUT, replacing it only when its bytes change.
#include <cstdio>
#include <fstream>
#include <iterator>

#include "tools/embed_assets/asset_pack.hpp"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s ROOT FALLBACK OUT\n", argv[0]);
    return 2;
  }
  fs::path root = argv[1];
  std::error_code ec;
  if (!fs::is_directory(root, ec)) root = argv[2];
  auto blob = vantor::tools::pack_assets(root);
  if (!blob) {
    std::fprintf(stderr, "embed assets from %s: %s\n", root.c_str(), blob.code().c_str());
    return 1;
  }
  fs::path out = argv[3];
  std::string tmp = out.string() + ".tmp";
  std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(blob->data()), static_cast<std::streamsize>(blob->size()));
  f.close();
  if (!f) {
    std::fprintf(stderr, "cannot write %s\n", tmp.c_str());
    return 1;
  }
  fs::rename(tmp, out, ec);
  if (ec) {
    std::fprintf(stderr, "cannot replace %s: %s\n", out.c_str(), ec.message().c_str());
    return 1;
  }
  std::printf("embedded %s (%zu bytes)\n", root.c_str(), blob->size());
  return 0;
}
