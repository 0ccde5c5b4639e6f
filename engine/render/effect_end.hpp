#pragma once
// What a particle or flash effect does with its object once it has played out. A muzzle flash
// deactivates itself so the gun can tell it is over; an impact's smoke removes itself.
#include <string>
#include <vector>

#include "engine/core/scene_object.hpp"

namespace tb {

enum class EffectEnd { Nothing, Deactivate, Destroy };

inline const std::vector<std::string>& effectEndNames() {
    static const std::vector<std::string> names = {"Nothing", "Deactivate", "Destroy"};
    return names;
}

void endEffect(SceneObject& object, EffectEnd end);

}  // namespace tb
