#pragma once
// The enemy gun towers, one look per kind. Each kind is a body (the part that is knocked over
// at death, centred on its own origin) and a head (turned towards the player about its origin,
// barrels along +Z). The plinth stays on the ground after the tower is gone; the beacon is the
// lamp that goes out when the tower dies.
#include "engine/assets/generated/mesh_data.hpp"

namespace tb {

enum class TowerLook { Bunker, Sentry, GunTower, Fortress };

MeshData makeTowerBody(TowerLook look);
MeshData makeTowerHead(TowerLook look);
MeshData makeTowerPlinth();
MeshData makeTowerBeacon();

}  // namespace tb
