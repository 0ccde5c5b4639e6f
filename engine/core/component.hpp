#pragma once
// Base of every behaviour attached to a scene object.
//
// Lifecycle, as the scene calls it:
//   Awake       the first time the object becomes active in the hierarchy (once).
//   OnEnable    each time the component becomes active and enabled (inside the activate call).
//   Start       once, before the first tick the component takes part in.
//   physicsTick every fixed step of 0.02 s of game time (none while the time scale is 0).
//   frameTick   every frame, with the scaled frame time (0 while the time scale is 0).
//   lateTick    every frame, after frame ticks, scheduled calls and routines.
//   OnDisable   each time it stops being active and enabled (inside the deactivate call).
//   OnDestroy   when its object is removed at the end of a frame (once, if it was awake).
//   OnApplicationPause / OnApplicationQuit   when the app goes to the background or quits.
// Contacts from physics arrive after each physics step through the collision and trigger hooks.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/ref.hpp"

namespace tb {

class SceneObject;
class Transform;
class Scene;
class TimedRoutine;
class Collider;
struct Collision;
struct ComponentClass;
using RoutineId = std::uint64_t;

class Component : public Trackable {
public:
    ~Component() override = default;
    Component& operator=(const Component&) = delete;

    SceneObject& object() const { return *owner_; }
    Transform& transform() const;
    Scene& scene() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Class information from the registry; null for a class that was never registered.
    const ComponentClass* componentClass() const;

    // Routines run on the owning object's life: deactivating or removing the object ends them;
    // disabling only the component does not. The first step runs inside this call.
    RoutineId startRoutine(TimedRoutine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    // Calls of a registered method by name, in scaled game time. They keep firing while the
    // object is inactive and are dropped when it is removed. An unknown name is logged.
    void schedule(std::string_view method, float delay);
    void scheduleRepeating(std::string_view method, float firstDelay, float period);
    void cancelScheduled(std::string_view method);
    void cancelAllScheduled();
    bool isScheduled(std::string_view method) const;
    bool isScheduled() const;

    virtual std::unique_ptr<Component> clone() const = 0;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void physicsTick(float /*step*/) {}
    virtual void frameTick(float /*dt*/) {}
    virtual void lateTick(float /*dt*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    virtual void collisionEnter(const Collision&) {}
    virtual void collisionStay(const Collision&) {}
    virtual void collisionExit(const Collision&) {}
    virtual void triggerEnter(Collider& /*other*/) {}
    virtual void triggerStay(Collider& /*other*/) {}
    virtual void triggerExit(Collider& /*other*/) {}

protected:
    Component() = default;
    // A copy keeps the authored state (fields, enabled flag) but none of the scene bookkeeping.
    Component(const Component& other) : Trackable(other), enabled_(other.enabled_) {}

private:
    friend class SceneObject;
    friend class Scene;

    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awake_ = false;
    bool started_ = false;
    bool liveEnabled_ = false;  // OnEnable delivered and OnDisable not yet
};

// Gives a component class its copy operation, used when templates are copied into the scene.
// `Base` lets a family of components share an abstract base of their own (the colliders).
template <class Derived, class Base = Component>
class ComponentOf : public Base {
public:
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace tb
