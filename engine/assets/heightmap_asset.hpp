#pragma once
// Terrain heights as the scene data names them: a shared, immutable heightmap and the name it
// is known by ("map1"). Copies share the heights; a field of this type in the registry is an
// asset of kind "heightmap", which the scene loader fills by name.
#include <memory>
#include <string>

#include "engine/assets/generated/heightmap.hpp"
#include "engine/core/reflection.hpp"

namespace tb {

class HeightmapAsset {
public:
    HeightmapAsset() = default;
    HeightmapAsset(std::string name, std::shared_ptr<const Heightmap> heights)
        : name_(std::move(name)), heights_(std::move(heights)) {}

    const std::string& name() const { return name_; }
    const std::shared_ptr<const Heightmap>& heights() const { return heights_; }

private:
    std::string name_;
    std::shared_ptr<const Heightmap> heights_;
};

template <>
struct FieldTraits<HeightmapAsset> {
    static const FieldType& type() {
        return assetFieldType<HeightmapAsset, Heightmap>("heightmap");
    }
};

}  // namespace tb
