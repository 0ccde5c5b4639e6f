#pragma once
// Rolling terrain from fractal value noise. The noise is read at world coordinates, so the same
// recipe gives the same hills whatever the grid's resolution.
#include <cstdint>

#include "engine/assets/generated/heightmap.hpp"

namespace tb {

struct TerrainNoise {
    std::uint32_t seed = 1;
    // Width of one hill of the coarsest octave, in metres.
    float featureSize = 24.0f;
    int octaves = 4;
    // How much each finer octave adds: low is smooth, high is rough.
    float roughness = 0.5f;
    float minHeight = 0.0f;
    float maxHeight = 4.0f;
};

Heightmap generateHeightmap(int width, int depth, float cellSize, const TerrainNoise& noise,
                            Vec2 origin = Vec2{0.0f});

}  // namespace tb
