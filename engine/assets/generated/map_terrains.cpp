#include "engine/assets/generated/map_terrains.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <span>
#include <vector>

#include "engine/assets/generated/heightmap_noise.hpp"
#include "engine/assets/generated/mesh_builder.hpp"
#include "engine/assets/generated/terrain_mesh.hpp"
#include "engine/assets/generated/value_noise.hpp"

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
    int towers;  // the pads after the start and the gate that carry a tower
    // Colours as the ground shows them far off: up close its detail texture (on average a
    // little below white) grains them.
    Color grass;
    Color rock;
    Color dirt;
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
                    7,
                    {0.33f, 0.5f, 0.15f, 1},
                    {0.58f, 0.54f, 0.5f, 1},
                    {0.56f, 0.45f, 0.3f, 1}};
        case 3:
            return {{.seed = 33,
                     .featureSize = 30.0f,
                     .octaves = 5,
                     .roughness = 0.5f,
                     .minHeight = 0.0f,
                     .maxHeight = 11.0f},
                    26.0f,
                    kMap3Pads,
                    11,
                    {0.34f, 0.46f, 0.14f, 1},
                    {0.51f, 0.47f, 0.46f, 1},
                    {0.53f, 0.4f, 0.26f, 1}};
        default:
            return {{.seed = 7,
                     .featureSize = 46.0f,
                     .octaves = 4,
                     .roughness = 0.45f,
                     .minHeight = 0.0f,
                     .maxHeight = 3.5f},
                    18.0f,
                    kMap1Pads,
                    4,
                    {0.36f, 0.6f, 0.2f, 1},
                    {0.53f, 0.52f, 0.5f, 1},
                    {0.5f, 0.39f, 0.26f, 1}};
    }
}

float smoothstep(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

float distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

// How far past its half width a track's worn ground reaches: the soft edge and the ragged one.
constexpr float kTrackReach = 1.8f;

struct Track {
    Track(Vec2 a, Vec2 b, float half)
        : from(a),
          to(b),
          halfWidth(half),
          low(glm::min(a, b) - (half + kTrackReach)),
          high(glm::max(a, b) + (half + kTrackReach)) {}
    // Far outside the box round it: most of the ground, sorted out before any sums.
    bool reaches(Vec2 p) const {
        return p.x >= low.x && p.y >= low.y && p.x <= high.x && p.y <= high.y;
    }
    Vec2 from, to;
    float halfWidth;
    Vec2 low, high;
};

// A dirt road from the start to the gate, swinging from side to side between them, and a track
// from it out to every tower. Paint only: the ground keeps its heights.
std::vector<Track> tracksOf(const MapRecipe& recipe) {
    constexpr int kBends = 20;
    const Vec2 start = recipe.pads[0].centre, gate = recipe.pads[1].centre;
    const float phase = static_cast<float>(recipe.hills.seed);
    std::vector<Track> tracks;
    Vec2 last = start;
    for (int i = 1; i <= kBends; ++i) {
        const float t = static_cast<float>(i) / kBends;
        // No swing at the ends: the road runs straight out of the start and into the gate.
        const float swing = std::sin(t * std::numbers::pi_v<float>);
        const Vec2 at =
            glm::mix(start, gate, t) + Vec2{swing * (9.0f * std::sin(t * 5.1f + phase) +
                                                     4.0f * std::sin(t * 13.7f + phase * 2.0f)),
                                            0.0f};
        tracks.push_back({last, at, 2.6f});
        last = at;
    }
    const std::size_t road = tracks.size();
    for (int i = 0; i < recipe.towers; ++i) {
        const Vec2 tower = recipe.pads[static_cast<std::size_t>(2 + i)].centre;
        Vec2 nearest = start;
        for (std::size_t r = 0; r < road; ++r) {
            const Vec2 ab = tracks[r].to - tracks[r].from;
            const float t =
                std::clamp(glm::dot(tower - tracks[r].from, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
            const Vec2 on = tracks[r].from + ab * t;
            if (glm::length(tower - on) < glm::length(tower - nearest)) nearest = on;
        }
        tracks.push_back({nearest, tower, 1.5f});
    }
    return tracks;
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
    const FractalNoise patches{.seed = recipe.hills.seed + 101u, .octaves = 3, .persistence = 0.5f};
    const std::vector<Track> tracks = tracksOf(recipe);
    // Packed earth, paler than the loose dirt beside it.
    const Color trackColour = mix(mix(recipe.dirt, recipe.rock, 0.35f), Color{1, 1, 1, 1}, 0.12f);
    for (Vertex& v : mesh.vertices) {
        const Vec2 at{v.position.x, v.position.z};
        // Trodden ground on and just around the pads (starts, gate, towers, houses) and in
        // patches of the low ground; rock where steep, and on the high rim.
        float trodden = 0.0f;
        for (const FlatPad& pad : recipe.pads) {
            const float d = glm::length(at - pad.centre) - pad.radius;
            trodden = std::max(trodden, 1.0f - smoothstep(d / (pad.blend + 2.0f)));
        }
        const float patch = smoothstep((fractalNoise(at / 28.0f, patches) - 0.58f) / 0.12f);
        const float low = 1.0f - smoothstep(v.position.y / 3.0f);
        const float dirt = std::max(trodden * 0.85f, patch * low * 0.7f);
        const float steep = smoothstep((0.93f - v.normal.y) / 0.2f);
        const float high = smoothstep((v.position.y - recipe.rimHeight * 0.75f) / 6.0f);
        const float shade = 0.85f + 0.15f * smoothstep(v.position.y / 10.0f);
        float worn = 0.0f;
        std::optional<float> ragged;
        for (const Track& t : tracks) {
            if (!t.reaches(at)) continue;
            // Ragged edges: the worn strip wanders a little either side of its line.
            if (!ragged) ragged = (fractalNoise(at / 6.0f, patches) - 0.5f) * 1.6f;
            const float d = distanceToSegment(at, t.from, t.to) - t.halfWidth + *ragged;
            worn = std::max(worn, 1.0f - smoothstep(d / kTrackReach + 0.5f));
        }
        Color c =
            mix(mix(recipe.grass, recipe.dirt, dirt), recipe.rock, std::max(steep, high * 0.45f));
        c = mix(c, trackColour, worn * (1.0f - 0.6f * steep));
        v.colour = {c.r * shade, c.g * shade, c.b * shade, 1.0f};
    }
    return mesh;
}

MeshData makeMapHorizonMesh(const Heightmap& heights, int map) {
    const MapRecipe recipe = recipeOf(map);
    // The heightmap's edge, once round, as sample indices.
    std::vector<glm::ivec2> edge;
    const int w = heights.width() - 1, d = heights.depth() - 1;
    for (int x = 0; x < w; ++x)
        edge.push_back({x, 0});
    for (int z = 0; z < d; ++z)
        edge.push_back({w, z});
    for (int x = w; x > 0; --x)
        edge.push_back({x, d});
    for (int z = d; z > 0; --z)
        edge.push_back({0, z});

    const Vec3 first = heights.samplePosition(0, 0);
    const Vec3 last = heights.samplePosition(w, d);
    const Vec2 centre{(first.x + last.x) * 0.5f, (first.z + last.z) * 0.5f};
    // Each ring the edge grown by this factor about the centre; the last lies past the fog.
    const float rings[] = {1.0f, 1.15f, 1.45f, 1.9f, 2.6f, 3.8f, 6.0f};
    constexpr int kRings = static_cast<int>(std::size(rings));
    const FractalNoise hills{.seed = recipe.hills.seed + 7u, .octaves = 4, .persistence = 0.5f};
    MeshData mesh;
    for (int r = 0; r < kRings; ++r) {
        for (const glm::ivec2& e : edge) {
            const Vec3 p = heights.samplePosition(e.x, e.y);
            const Vec2 at = centre + (Vec2{p.x, p.z} - centre) * rings[r];
            const float out = static_cast<float>(r) / (kRings - 1);
            const float rolling =
                recipe.rimHeight * (0.55f + 0.9f * fractalNoise(at / 90.0f, hills));
            Vertex v;
            // Ring 0 tucks just under the terrain's own edge.
            v.position = {at.x, r == 0 ? p.y - 0.4f : glm::mix(rolling, rolling * 0.6f, out), at.y};
            v.uv = at / 5.0f;
            const float rock = smoothstep((v.position.y - recipe.rimHeight) / 10.0f);
            const Color c = mix(recipe.grass, recipe.rock, rock * 0.7f);
            const float shade = 0.8f + 0.2f * smoothstep(v.position.y / 30.0f);
            v.colour = {c.r * shade, c.g * shade, c.b * shade, 1.0f};
            v.normal = Vec3{0.0f};
            meshbuild::addVertex(mesh, v);
        }
    }
    const auto n = static_cast<std::uint32_t>(edge.size());
    for (std::uint32_t r = 0; r + 1 < kRings; ++r) {
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::uint32_t a = r * n + i, b = r * n + (i + 1) % n;
            const std::uint32_t c = a + n, e = b + n;
            // Wound so the ground faces up, whichever way round the edge runs.
            const Vec3 up = frontFaceNormal(mesh.vertices[a].position, mesh.vertices[b].position,
                                            mesh.vertices[e].position);
            if (up.y >= 0.0f) {
                meshbuild::addTriangle(mesh, a, b, e);
                meshbuild::addTriangle(mesh, a, e, c);
            } else {
                meshbuild::addTriangle(mesh, a, e, b);
                meshbuild::addTriangle(mesh, a, c, e);
            }
        }
    }
    // Smooth normals: each vertex the sum of its triangles' faces.
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        Vertex* corner[3] = {&mesh.vertices[mesh.indices[t]], &mesh.vertices[mesh.indices[t + 1]],
                             &mesh.vertices[mesh.indices[t + 2]]};
        const Vec3 face =
            frontFaceNormal(corner[0]->position, corner[1]->position, corner[2]->position);
        for (Vertex* v : corner)
            v->normal += face;
    }
    for (Vertex& v : mesh.vertices)
        v.normal = glm::length(v.normal) > 0.0f ? glm::normalize(v.normal) : Vec3{0, 1, 0};
    mesh.recomputeBounds();
    return mesh;
}

}  // namespace tb
