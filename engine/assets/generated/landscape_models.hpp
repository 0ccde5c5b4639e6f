#pragma once
// The scenery that comes in varieties: rocks, trees and houses, each standing on its origin
// (y = 0 is the ground). The varieties of a kind share its first look's footprint, the one its
// colliders are sized for (rocks at unit size, as their objects scale them):
//   boulders  about 1.2 x 0.8 x 1.2, spires about 1.2 x 1.9 x 1.0;
//   trees     a trunk 0.6 wide standing 4 high in the middle, the crown above 1 m;
//   houses    6.2 x 6.0 x 5.6.
#include "engine/assets/generated/mesh_data.hpp"

namespace tb {

enum class RockLook { Boulder, Slab, Crag, Spire, TwinSpire, Column };
enum class TreeLook { Pine, Spruce, Broadleaf };
enum class HouseLook { Cottage, Timber, Townhouse };

MeshData makeRock(RockLook look);
MeshData makeTree(TreeLook look);
MeshData makeHouse(HouseLook look);

}  // namespace tb
