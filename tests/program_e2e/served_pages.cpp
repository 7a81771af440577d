#include "tests/program_e2e/served_pages.hpp"

#include <fstream>
#include <iterator>

#include "tools/embed_assets/asset_pack.hpp"

namespace vantor::testing {
namespace fs = std::filesystem;

Result<std::unique_ptr<ServedPages>> serve_pages_for_cloud(const fs::path& exported,
                                                           const std::string& built_for,
                                                           const std::string& cloud_url,
                                                           const fs::path& scratch) {
  auto out = std::make_unique<ServedPages>();
  std::error_code ec;
  if (!fs::is_directory(exported, ec)) return error("pages_missing: " + exported.string());
  for (auto it = fs::recursive_directory_iterator(exported, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    fs::path to = scratch / fs::relative(it->path(), exported, ec);
    fs::create_directories(to.parent_path(), ec);
    if (ec) return error("scratch_unwritable: " + to.string());
    std::ifstream in(it->path(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) return error("page_unreadable: " + it->path().string());
    bool changed = false;
    for (size_t at = text.find(built_for); at != std::string::npos;
         at = text.find(built_for, at + cloud_url.size())) {
      text.replace(at, built_for.size(), cloud_url);
      changed = true;
    }
    if (changed) ++out->rewritten_files;
    std::ofstream f(to, std::ios::binary | std::ios::trunc);
    f.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!f) return error("scratch_unwritable: " + to.string());
  }
  if (ec) return error("pages_walk_failed");
  if (out->rewritten_files == 0) return error("address_not_in_pages");
  auto blob = tools::pack_assets(scratch);
  if (!blob) return blob.error();
  out->blob = std::move(blob).value();
  auto table = shell::EmbeddedAssetTable::parse(out->blob.data(), out->blob.size());
  if (!table) return table.error();
  out->table = std::move(table).value();
  return out;
}

}  // namespace vantor::testing
