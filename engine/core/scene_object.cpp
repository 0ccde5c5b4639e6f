/*
 * Keeps an object's effective active state in step with its own flag and its ancestors', and turns
 * each change into component callbacks. Both setActive and a change of parent end in
 * refreshActiveInHierarchy, which notifies this object's components and then recurses into the
 * children. A component added to an active object is woken on the spot, otherwise it waits for the
 * next activation.
 */
#include "engine/core/scene_object.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"

namespace tb {

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(&scene), id_(scene.nextId_++), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::parent() const {
    Transform* p = transform_.parent();
    return p ? &p->object() : nullptr;
}

SceneObject* SceneObject::findChild(std::string_view name) const {
    for (const Transform* c : transform_.children()) {
        if (c->object().name() == name) return &c->object();
    }
    return nullptr;
}

SceneObject* SceneObject::findDescendant(std::string_view path) const {
    auto* at = const_cast<SceneObject*>(this);
    while (at && !path.empty()) {
        // "Head/Barrel" splits at 4 into "Head" and "Barrel". Without a slash, substr takes the
        // whole rest and the path becomes empty, which ends the loop; "Head/" therefore finds
        // "Head".
        const std::size_t slash = path.find('/');
        at = at->findChild(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return at;
}

void SceneObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        log::error("object '" + name_ + "': collision layer " + std::to_string(layer) +
                   " is outside 0..31");
        return;
    }
    layer_ = layer;
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActiveInHierarchy();
}

void SceneObject::onParentChanged() {
    scene_->orderChanged();
    scene_->rootChanged(*this, parent() == nullptr);
    refreshActiveInHierarchy();
}

void SceneObject::deliverEnable(Component& c) {
    // Set before the callback, so an OnEnable that deactivates the object still gets its matching
    // OnDisable.
    c.liveEnabled_ = true;
    c.OnEnable();
    if (!c.started_) scene_->queueStart(c);
}

void SceneObject::deliverDisable(Component& c) {
    c.liveEnabled_ = false;
    c.OnDisable();
}

void SceneObject::refreshActiveInHierarchy() {
    const SceneObject* p = parent();
    const bool want = activeSelf_ && (!p || p->activeInHierarchy_);
    if (want == activeInHierarchy_) return;
    // Stored before any callback runs, so a nested setActive compares against the new state.
    activeInHierarchy_ = want;
    // Callbacks may change activation again; every step re-checks the state it relies on.
    if (want) {
        // Indexing with a fresh size() tolerates callbacks that add components and reallocate the
        // vector; the components themselves stay put on the heap.
        for (std::size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
            Component& c = *components_[i];
            if (!c.awake_) {
                c.awake_ = true;
                c.Awake();
            }
            if (activeInHierarchy_ && c.enabled_ && !c.liveEnabled_) deliverEnable(c);
        }
    } else {
        scene_->routines().stopAllOf(*this);
        for (std::size_t i = 0; i < components_.size() && !activeInHierarchy_; ++i) {
            Component& c = *components_[i];
            if (c.liveEnabled_) deliverDisable(c);
        }
    }
    // Stops once a callback has flipped the state, because the nested refresh has then dealt with
    // the children.
    for (std::size_t i = 0; i < transform_.childCount() && activeInHierarchy_ == want; ++i) {
        transform_.child(i).object().refreshActiveInHierarchy();
    }
}

Component& SceneObject::addComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    components_.push_back(std::move(component));
    scene_->componentAdded();
    if (activeInHierarchy_) {
        c.awake_ = true;
        c.Awake();
        if (activeInHierarchy_ && c.enabled_ && !c.liveEnabled_) deliverEnable(c);
    }
    return c;
}

}  // namespace tb
