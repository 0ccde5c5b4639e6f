#pragma once
// The player's vehicles. A tank is four meshes, each on its own object: the hull (on the body,
// whose origin sits half a metre above the ground), the turret (turned about its own origin,
// the turret ring), the gun (pitched about its origin, the mantlet, barrel along +Z) and the
// two track belts, loops round two half-round ends carrying the scrolling belt texture (the hull
// carries the wheels beside them). The jet is one mesh, nose along +Z.
#include "engine/assets/generated/mesh_data.hpp"

namespace tb {

enum class TankLook { Scout, Rhino, Titan };

// The belt loop in the unit box, as the belt objects scale it.
MeshData makeTrackBelt();
MeshData makeTankHull(TankLook look);
MeshData makeTankTurret(TankLook look);
MeshData makeTankGun(TankLook look);
MeshData makeJet();

}  // namespace tb
