#pragma once
// A scene as a scene document again (see docs/scene-format.md): every object outside the
// template holder with its placement and every registered field of its registered components.
// Template copies are written out in full; references to templates name the template.
// Loading the result gives back the same scene, so it also serves to compare two scenes.
#include "engine/assets/json_value.hpp"
#include "engine/core/scene.hpp"

namespace tb {

Json saveScene(const Scene& scene);

}  // namespace tb
