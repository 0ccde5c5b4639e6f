#pragma once
// The names under which the game's generated assets are known to the scene data: primitive
// meshes, textures, UI sprites, sound effects and music. Nothing is built until asked for.
#include <span>

#include "engine/assets/asset_cache.hpp"
#include "engine/assets/generated/sequencer.hpp"

namespace tb {

void addGeneratedAssets(AssetCache& cache);

// The music by name, as the cache knows it, for a player that renders a piece in slices.
struct MusicPiece {
    const char* name;
    MusicRecipe (*recipe)();
};
std::span<const MusicPiece> musicPieces();

}  // namespace tb
