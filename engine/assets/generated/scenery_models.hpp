#pragma once
// Scenery of the maps that comes in one look (rocks, trees and houses come in varieties, see
// landscape_models.hpp), each model standing on its origin (y = 0 is the ground) unless said
// otherwise. Rotors lie in their XY plane and turn about Z, as the spinning props turn them.
#include "engine/assets/generated/mesh_data.hpp"

namespace tb {

MeshData makeBush();
MeshData makeRuinWall();
MeshData makeBarrier();
MeshData makeTrashCan();
// The finish: two pillars and a beam over a drive-through 9 m wide and 7 m high.
MeshData makeGateArch();
MeshData makeWindmillTower();
MeshData makeRadarMast();
// Centred on the origin, facing +Z.
MeshData makeRadarDish();
MeshData makeHelicopter();
// `blades` blades of the given length around the origin, in the XY plane.
MeshData makeRotor(int blades, float length, float width, Color colour);

}  // namespace tb
