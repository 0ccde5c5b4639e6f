/*
 * Ties each kind name to one cached type through two callbacks, a name check and a type-erased
 * fetch, both reading the caller's cache.
 */
#include "engine/assets/generated_asset_kinds.hpp"

namespace tb {
namespace {

template <class T>
AssetResolver::Kind kindOf(AssetCache& cache) {
    AssetCache* shelf = &cache;
    return {[shelf](std::string_view name) { return shelf->defines<T>(name); },
            [shelf](std::string_view name) -> std::shared_ptr<const void> {
                // A name not defined as T gives null here and never reaches get.
                if (!shelf->defines<T>(name)) return nullptr;
                return shelf->get<T>(name);
            }};
}

}  // namespace

void addGeneratedAssetKinds(AssetResolver& resolver, AssetCache& cache) {
    resolver.addKind("mesh", kindOf<MeshData>(cache));
    resolver.addKind("texture", kindOf<Image>(cache));
    // Shares Image with "texture", so both kinds accept the same names.
    resolver.addKind("sprite", kindOf<Image>(cache));
    resolver.addKind("audio", kindOf<SoundData>(cache));
    resolver.addKind("heightmap", kindOf<Heightmap>(cache));
}

}  // namespace tb
