#include "engine/assets/generated/map_terrains.hpp"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/assets/generated/heightmap_noise.hpp"
#include "engine/assets/generated/terrain_mesh.hpp"

namespace tb {
namespace {

// Every map shares one frame: the tank starts at z = -100 facing +z, the gate is at z = +100.
constexpr int kSamplesX = 101;
constexpr int kSamplesZ = 141;
constexpr float kCell = 2.0f;
const Vec2 kOrigin{-100.0f, -140.0f};
const Vec2 kPlayfieldHalf{70.0f, 120.0f};
constexpr float kRimWidth = 24.0f;

// Flat pads, in the order start, gate, towers, then buildings and props; the scene places the
// same things at the same spots.
// Meadow
const FlatPad kMap1Pads[] = {
    {{0.0f, -100.0f}, 10.0f, 8.0f}, {{0.0f, 100.0f}, 9.0f, 6.0f},  {{-14.0f, -62.0f}, 4.1f, 5.0f},
    {{16.0f, -48.0f}, 4.1f, 5.0f},  {{-6.0f, -22.0f}, 3.8f, 5.0f}, {{20.0f, 4.0f}, 4.1f, 5.0f},
    {{-34.0f, -42.0f}, 5.0f, 4.0f}, {{38.0f, 25.0f}, 5.0f, 4.0f},  {{30.0f, -18.0f}, 3.0f, 3.0f},
    {{-40.0f, 78.0f}, 6.0f, 4.0f},
};
// Rocky Pass
const FlatPad kMap2Pads[] = {
    {{0.0f, -100.0f}, 10.0f, 8.0f}, {{0.0f, 100.0f}, 9.0f, 6.0f},  {{-20.0f, -62.0f}, 4.1f, 5.0f},
    {{22.0f, -56.0f}, 3.8f, 5.0f},  {{-6.0f, -26.0f}, 4.0f, 5.0f}, {{26.0f, -8.0f}, 4.1f, 5.0f},
    {{-28.0f, 12.0f}, 3.8f, 5.0f},  {{12.0f, 32.0f}, 4.0f, 5.0f},  {{-10.0f, 60.0f}, 4.1f, 5.0f},
    {{42.0f, 20.0f}, 3.0f, 3.0f},   {{44.0f, 86.0f}, 6.0f, 4.0f},
};
// Fortress Ridge
const FlatPad kMap3Pads[] = {
    {{0.0f, -100.0f}, 10.0f, 8.0f}, {{0.0f, 100.0f}, 9.0f, 6.0f},   {{-18.0f, -66.0f}, 4.1f, 5.0f},
    {{18.0f, -66.0f}, 4.1f, 5.0f},  {{-34.0f, -42.0f}, 3.8f, 5.0f}, {{0.0f, -40.0f}, 4.0f, 5.0f},
    {{34.0f, -26.0f}, 3.8f, 5.0f},  {{-20.0f, -6.0f}, 4.0f, 5.0f},  {{16.0f, 6.0f}, 5.0f, 5.0f},
    {{30.0f, 36.0f}, 4.0f, 5.0f},   {{-34.0f, 30.0f}, 3.8f, 5.0f},  {{-12.0f, 46.0f}, 5.0f, 5.0f},
    {{12.0f, 76.0f}, 5.0f, 5.0f},   {{-42.0f, -12.0f}, 5.0f, 4.0f}, {{-44.0f, 4.0f}, 5.0f, 4.0f},
    {{44.0f, -50.0f}, 5.0f, 4.0f},  {{44.0f, 52.0f}, 5.0f, 4.0f},   {{-50.0f, 70.0f}, 3.0f, 3.0f},
    {{48.0f, -8.0f}, 3.0f, 3.0f},   {{-46.0f, -64.0f}, 6.0f, 4.0f},
};

struct MapRecipe {
    TerrainNoise hills;
    float rimHeight;
    std::span<const FlatPad> pads;
    Color grass;
    Color rock;
};

MapRecipe recipeOf(int map) {
    switch (map) {
        case 2:
            return {{.seed = 21,
                     .featureSize = 34.0f,
                     .octaves = 4,
                     .roughness = 0.5f,
                     .minHeight = 0.0f,
                     .maxHeight = 8.0f},
                    22.0f,
                    kMap2Pads,
                    {0.78f, 0.8f, 0.55f, 1},
                    {0.62f, 0.56f, 0.5f, 1}};
        case 3:
            return {{.seed = 33,
                     .featureSize = 30.0f,
                     .octaves = 5,
                     .roughness = 0.5f,
                     .minHeight = 0.0f,
                     .maxHeight = 11.0f},
                    26.0f,
                    kMap3Pads,
                    {0.82f, 0.74f, 0.52f, 1},
                    {0.55f, 0.5f, 0.47f, 1}};
        default:
            return {{.seed = 7,
                     .featureSize = 46.0f,
                     .octaves = 4,
                     .roughness = 0.45f,
                     .minHeight = 0.0f,
                     .maxHeight = 3.5f},
                    18.0f,
                    kMap1Pads,
                    {0.85f, 0.95f, 0.75f, 1},
                    {0.6f, 0.58f, 0.52f, 1}};
    }
}

float smoothstep(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

}  // namespace

Heightmap makeMapHeightmap(int map) {
    const MapRecipe recipe = recipeOf(map);
    Heightmap heights = generateHeightmap(kSamplesX, kSamplesZ, kCell, recipe.hills, kOrigin);
    // High ground all round keeps the tank on the playfield and closes the view.
    for (int z = 0; z < heights.depth(); ++z) {
        for (int x = 0; x < heights.width(); ++x) {
            const Vec3 p = heights.samplePosition(x, z);
            const float outside =
                std::max(std::abs(p.x) - kPlayfieldHalf.x, std::abs(p.z) - kPlayfieldHalf.y);
            heights.setSample(x, z, p.y + recipe.rimHeight * smoothstep(outside / kRimWidth));
        }
    }
    for (const FlatPad& pad : recipe.pads)
        flattenArea(heights, pad);
    return heights;
}

MeshData makeMapTerrainMesh(const Heightmap& heights, int map) {
    const MapRecipe recipe = recipeOf(map);
    MeshData mesh = makeTerrain(heights);
    for (Vertex& v : mesh.vertices) {
        // Steep ground shows rock; valleys are a little darker than crests.
        const float steep = smoothstep((0.93f - v.normal.y) / 0.2f);
        const float shade = 0.85f + 0.15f * smoothstep(v.position.y / 10.0f);
        const Color c = mix(recipe.grass, recipe.rock, steep);
        v.colour = {c.r * shade, c.g * shade, c.b * shade, 1.0f};
    }
    return mesh;
}

}  // namespace tb
