#pragma once
// What is left of a tower once it is destroyed: its body burnt black and broken off below the
// top, in the body's own frame (tower_models.hpp), so the wreck stands where the body stood.
// The head is gone with the broken top; embers glow in the shattered crown.
#include "engine/assets/generated/mesh_data.hpp"
#include "engine/assets/generated/tower_models.hpp"

namespace tb {

MeshData makeTowerWreck(TowerLook look);

}  // namespace tb
