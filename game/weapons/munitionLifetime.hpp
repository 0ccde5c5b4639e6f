#pragma once
// How long a fired munition may fly without hitting anything, and how far below the map it may
// fall, before it is taken out of the scene so that nothing piles up in a long session.
#include "engine/core/scene_object.hpp"

namespace game {

inline constexpr float kMunitionLifetime = 25.0f;  // seconds of game time
inline constexpr float kBelowMapHeight = -100.0f;  // world y

// True once a munition has fallen under every map.
inline bool belowMap(const tb::SceneObject& munition) {
    return munition.transform().position().y < kBelowMapHeight;
}

}  // namespace game
