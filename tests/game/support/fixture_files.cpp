/*
 * Finds test folders from the build's asset path and sets up asset resolvers.
 */
#include "tests/game/support/fixture_files.hpp"

#include "engine/assets/generated_asset_kinds.hpp"

namespace game::testing {

std::filesystem::path gameAssetFolder() {
    return TB_ASSET_DIR;
}

std::filesystem::path fixtureFolder(std::string_view area) {
    // Needs TB_ASSET_DIR without a trailing slash, which parent_path() would strip instead of the
    // folder.
    return gameAssetFolder().parent_path() / "tests/game/fixtures" / area;
}

tb::AssetResolver generatedKindsResolver(tb::AssetCache& cache) {
    tb::AssetResolver resolver;
    tb::addGeneratedAssetKinds(resolver, cache);
    return resolver;
}

}  // namespace game::testing
