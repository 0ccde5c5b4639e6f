#include "game/shared/copyInactive.hpp"

namespace game {

tb::SceneObject& copyInactive(tb::Scene& scene, const tb::SceneObject& original,
                              tb::SceneObject* parent) {
    if (!original.activeSelf()) return scene.instantiate(original, parent);
    // An active original would start its copy inside instantiate; make the copy under a holder
    // that is never active, switch it off there and only then move it where it belongs.
    tb::SceneObject& holder = scene.createObject("copy holder", nullptr, false);
    tb::SceneObject& copy = scene.instantiate(original, &holder);
    copy.setActive(false);
    copy.transform().setParent(parent ? &parent->transform() : nullptr, false);
    scene.destroy(holder);
    return copy;
}

}  // namespace game
