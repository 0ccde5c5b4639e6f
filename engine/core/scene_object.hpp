#pragma once
// An object of the scene graph: name, tag, collision layer, active flag, transform and components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/transform.hpp"

namespace tb {

class Scene;

class SceneObject : public Trackable {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    Scene& scene() const { return *scene_; }
    // Stable for the object's life and unique within the scene.
    std::uint64_t id() const { return id_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    // Collision layer 0..31; a change reaches physics at once.
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Runs Awake/OnEnable or OnDisable of every affected component inside the call.
    void setActive(bool active);
    // Removal has been asked for; it happens at the end of the frame.
    bool removalPending() const { return removalPending_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    SceneObject* parent() const;
    std::size_t childCount() const { return transform_.childCount(); }
    SceneObject& child(std::size_t index) const { return transform_.child(index).object(); }
    // First direct child with this name, active or not.
    SceneObject* findChild(std::string_view name) const;
    // Down the children by names joined with '/' ("Head/Barrel"); this object for "".
    SceneObject* findDescendant(std::string_view path) const;

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        return static_cast<T&>(addComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component& addComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* getComponent() const {
        for (const auto& c : components_) {
            if (auto* t = componentCast<T>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = componentCast<T>(c.get())) out.push_back(t);
        }
        return out;
    }
    // This object first, then its ancestors.
    template <class T>
    T* getComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent()) {
            if (T* t = o->getComponent<T>()) return t;
        }
        return nullptr;
    }
    // This object first, then its descendants depth-first.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (const Transform* c : transform_.children()) {
            if (T* t = c->object().getComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }

private:
    friend class Transform;
    friend class Scene;
    friend class Component;

    void onParentChanged();
    void refreshActiveInHierarchy();
    void deliverEnable(Component& c);
    void deliverDisable(Component& c);

    Scene* scene_;
    std::uint64_t id_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool removalPending_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace tb
