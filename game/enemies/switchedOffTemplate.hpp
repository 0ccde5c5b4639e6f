#pragma once
// Templates that the enemies copy and arm before switching the copy on must be stored switched
// off: a switched-on template's copy would start (fly, lay its decal) before it is armed.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene_object.hpp"

namespace game {

// Adds a line to `problems` when the template held by `field` is switched on.
void reportSwitchedOnTemplate(std::vector<std::string>& problems, std::string_view field,
                              const tb::Ref<tb::SceneObject>& templateObject);

}  // namespace game
