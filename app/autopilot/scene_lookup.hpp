#pragma once
// Read-only look-ups the autopilot makes in a running scene. They find things as a player's
// eyes would (what is shown, where it is), and never change anything.
#include <vector>

#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"

namespace tb::autopilot {

// The first component of type T anywhere in the scene, shown or hidden, in scene order.
template <class T>
T* findAnywhere(const Scene& scene) {
    for (SceneObject* o : scene.ordered())
        if (T* t = o->getComponent<T>()) return t;
    return nullptr;
}

// Every component of type T under `root` (itself included), shown or hidden, depth first.
template <class T>
void collectUnder(const SceneObject& root, std::vector<T*>& out) {
    if (T* t = root.getComponent<T>()) out.push_back(t);
    for (std::size_t i = 0; i < root.childCount(); ++i)
        collectUnder(root.child(i), out);
}

// Whether the object is shown: active itself and every ancestor.
inline bool shown(const SceneObject* object) {
    return object && object->activeInHierarchy();
}

// Whether `object` is `ancestor` or lies under it.
inline bool isUnder(const SceneObject& object, const SceneObject& ancestor) {
    for (const SceneObject* o = &object; o; o = o->parent())
        if (o == &ancestor) return true;
    return false;
}

}  // namespace tb::autopilot
