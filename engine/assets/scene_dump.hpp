#pragma once
// A readable listing of a scene for debugging: every object in scene order (the template
// holder included) with its flags, placement, components and every registered field value.
// References show the path of their target: "/Root/Child", "/Root/Child:TankScript".
#include <string>

#include "engine/core/scene.hpp"

namespace tb {

std::string dumpScene(const Scene& scene);
std::string dumpObject(const SceneObject& object);

// "/Root/Child/Grandchild".
std::string scenePath(const SceneObject& object);

}  // namespace tb
