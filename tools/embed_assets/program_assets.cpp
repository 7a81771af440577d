/*
 * Exposes the asset blob linked into the program as one table, parsed on the first call and then
 * reused.
 */
#include "shell/embedded_assets.hpp"

extern "C" const uint8_t vantor_asset_blob_begin[];
extern "C" const uint8_t vantor_asset_blob_end[];

namespace vantor::shell {

const EmbeddedAssetTable& program_assets() {
  static const EmbeddedAssetTable table = [] {
    auto size = static_cast<size_t>(vantor_asset_blob_end - vantor_asset_blob_begin);
    auto parsed = EmbeddedAssetTable::parse(vantor_asset_blob_begin, size);
    // A failed parse yields a default-constructed table, not an error.
    return parsed ? std::move(parsed).value() : EmbeddedAssetTable{};
  }();
  return table;
}

}  // namespace vantor::shell
