#pragma once
// The names under which the game's generated assets are known to the scene data: primitive
// meshes, textures, UI sprites, sound effects and music. Nothing is built until asked for.
#include "engine/assets/asset_cache.hpp"

namespace tb {

void addGeneratedAssets(AssetCache& cache);

}  // namespace tb
