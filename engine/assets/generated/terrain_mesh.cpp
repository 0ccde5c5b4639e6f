/*
 * Turns a grid of height samples into a mesh: one pass adds the vertices row by row, a second
 * joins neighbouring ones into quads by index, and the bounds are computed last, once the
 * positions are in.
 */
#include "engine/assets/generated/terrain_mesh.hpp"

#include "engine/assets/generated/mesh_builder.hpp"

namespace tb {

MeshData makeTerrain(const Heightmap& map, float uvRepeat) {
    const int w = map.width(), d = map.depth();
    MeshData mesh;
    mesh.vertices.reserve(static_cast<std::size_t>(w) * d);
    for (int z = 0; z < d; ++z) {
        for (int x = 0; x < w; ++x) {
            Vertex v;
            v.position = map.samplePosition(x, z);
            v.normal = map.normalAt(x, z);
            // Rows further forward are higher up the picture, so v falls as z grows.
            v.uv = Vec2{static_cast<float>(x) / (w - 1), 1.0f - static_cast<float>(z) / (d - 1)} *
                   uvRepeat;
            meshbuild::addVertex(mesh, v);
        }
    }
    // Matches the order of the loop above; changing either alone would join the wrong vertices.
    const auto at = [w](int x, int z) { return static_cast<std::uint32_t>(z * w + x); };
    // Stops one short each way: 3 by 3 samples make 2 by 2 quads.
    for (int z = 0; z + 1 < d; ++z)
        for (int x = 0; x + 1 < w; ++x)
            meshbuild::addQuad(mesh, at(x, z + 1), at(x + 1, z + 1), at(x + 1, z), at(x, z));
    mesh.recomputeBounds();
    return mesh;
}

}  // namespace tb
