#pragma once
// The asset kinds the generated catalogue serves, for the scene loader: "mesh" (MeshData),
// "texture" and "sprite" (Image), "audio" (SoundData) and "heightmap" (Heightmap), all looked
// up in `cache` by name. The cache must outlive the resolver.
#include "engine/assets/asset_cache.hpp"
#include "engine/assets/asset_resolver.hpp"

namespace tb {

void addGeneratedAssetKinds(AssetResolver& resolver, AssetCache& cache);

}  // namespace tb
