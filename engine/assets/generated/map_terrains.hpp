#pragma once
// The ground of the three maps. Each is a heightmap of rolling hills over a playfield 140 m
// wide and 240 m long, rising into a rim of high ground all round, with flat pads where the
// tank starts, where the last gate stands and under every tower and building. The terrain mesh
// is built from the same heights as the map's terrain collider and painted by slope: grass on
// the gentle ground, trodden dirt on and around the pads and in the valleys, bare rock where it
// is steep or high, and a dirt road winding from the start to the gate with a track out to every
// tower (paint only: the heights are the collider's).
#include "engine/assets/generated/heightmap.hpp"
#include "engine/assets/generated/mesh_data.hpp"

namespace tb {

inline constexpr int kMapCount = 3;

// Map 1 to 3; any other number gives map 1.
Heightmap makeMapHeightmap(int map);
MeshData makeMapTerrainMesh(const Heightmap& heights, int map);
// Land past the map's edge, out to where the fog closes: rolling hills in rings round the
// heightmap, starting just under its edge so no seam shows. Scenery only: nothing collides
// with it and the map's bounds stay where the walls are.
MeshData makeMapHorizonMesh(const Heightmap& heights, int map);

}  // namespace tb
