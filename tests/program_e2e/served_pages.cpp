/*
 * Copies an exported page tree into a scratch folder, swapping addresses on the way, then packs
 * the copy and parses the pack into an asset table. The export is only read, so another run can
 * point it elsewhere. Whether an address occurred is judged over the whole tree, after the walk,
 * since a single file need not name it.
 */
#include "tests/program_e2e/served_pages.hpp"

#include <fstream>
#include <iterator>

#include "tools/embed_assets/asset_pack.hpp"

namespace vantor::testing {
namespace fs = std::filesystem;

Result<std::unique_ptr<ServedPages>> serve_pages_at(const fs::path& exported,
                                                    const std::vector<AddressRewrite>& rewrites,
                                                    const fs::path& scratch) {
  auto out = std::make_unique<ServedPages>();
  std::vector<bool> found(rewrites.size(), false);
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
    // A failed open leaves the stream neither good nor at its end, while an empty page passes.
    if (!in.good() && !in.eof()) return error("page_unreadable: " + it->path().string());
    bool changed = false;
    for (size_t i = 0; i < rewrites.size(); ++i) {
      const auto& [from, to] = rewrites[i];
      // The search resumes behind the inserted text, so a replacement that contains the old
      // address is not matched again: replacing "a" by "aa" at 0 continues at 2. Rewrites run in
      // order, and a later one also sees what earlier ones inserted.
      for (size_t at = text.find(from); at != std::string::npos;
           at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
        changed = found[i] = true;
      }
    }
    if (changed) ++out->rewritten_files;
    std::ofstream f(to, std::ios::binary | std::ios::trunc);
    f.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!f) return error("scratch_unwritable: " + to.string());
  }
  if (ec) return error("pages_walk_failed");
  for (size_t i = 0; i < rewrites.size(); ++i)
    if (!found[i]) return error("address_not_in_pages: " + rewrites[i].built_for);
  auto blob = tools::pack_assets(scratch);
  if (!blob) return blob.error();
  out->blob = std::move(blob).value();
  // Parsed only after the blob has reached its final owner, because the table points into those
  // bytes.
  auto table = shell::EmbeddedAssetTable::parse(out->blob.data(), out->blob.size());
  if (!table) return table.error();
  out->table = std::move(table).value();
  return out;
}

}  // namespace vantor::testing
