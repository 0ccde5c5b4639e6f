#pragma once
// Template copies for munitions and effects: the copy comes out inactive under `parent` (or at
// the root), so it can be placed and given its fields before the caller activates it and its
// activation handlers see the final placement. Works whether the template itself was stored
// active or inactive.
#include "engine/core/scene.hpp"

namespace game {

tb::SceneObject& copyInactive(tb::Scene& scene, const tb::SceneObject& original,
                              tb::SceneObject* parent = nullptr);

}  // namespace game
