#pragma once
// Where the game tests find their files, and the resolver their scenes load assets with.
#include <filesystem>
#include <string_view>

#include "engine/assets/asset_cache.hpp"
#include "engine/assets/asset_resolver.hpp"

namespace game::testing {

// The game's own assets folder, as the game ships it.
std::filesystem::path gameAssetFolder();
// tests/game/fixtures/<area>: the scenes and files the tests of one game folder load.
std::filesystem::path fixtureFolder(std::string_view area);
// The generated asset kinds (meshes, sprites, sounds), looked up in `cache`, which must outlive
// the resolver.
tb::AssetResolver generatedKindsResolver(tb::AssetCache& cache);

}  // namespace game::testing
