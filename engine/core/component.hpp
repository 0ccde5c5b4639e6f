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
#include <type_traits>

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

// One address per component class, which names the class to Component::isClass.
template <class T>
struct ComponentKey {
    static constexpr char value = 0;
};

// The per-frame passes of ticks. The scene calls a pass only on the components whose class
// overrides its hook: most components tick in none, and calling every one of them in every pass
// cost more than the ticks themselves.
enum TickPass : std::uint8_t {
    kPhysicsTickPass = 1,
    kFrameTickPass = 2,
    kLateTickPass = 4,
    kEveryTickPass = kPhysicsTickPass | kFrameTickPass | kLateTickPass,
};

class Component : public Trackable {
public:
    // The class whose key isClass knows; ComponentOf names its own.
    using KeyedClass = Component;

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
    // Whether this component is of the class `key` names (its own or one it derives from through
    // ComponentOf): what componentCast asks instead of a dynamic_cast, which compares class names
    // and is what look-ups over many components spend their time on.
    virtual bool isClass(const void* key) const { return key == &ComponentKey<Component>::value; }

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
    Component(const Component& other)
        : Trackable(other), tickPasses_(other.tickPasses_), enabled_(other.enabled_) {}

private:
    friend class SceneObject;
    friend class Scene;
    template <class, class>
    friend class ComponentOf;

    SceneObject* owner_ = nullptr;
    // The passes this component's class overrides; a class made otherwise than with ComponentOf
    // is called in every one.
    std::uint8_t tickPasses_ = kEveryTickPass;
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
    using KeyedClass = Derived;

    ComponentOf() { this->tickPasses_ = overriddenTicks(); }

    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    bool isClass(const void* key) const override {
        return key == &ComponentKey<Derived>::value || Base::isClass(key);
    }

private:
    // A hook Derived (or a base between it and Component) overrides is a member of that class,
    // not of Component.
    static constexpr std::uint8_t overriddenTicks() {
        using Tick = void (Component::*)(float);
        std::uint8_t passes = 0;
        if (!std::is_same_v<decltype(&Derived::physicsTick), Tick>) passes |= kPhysicsTickPass;
        if (!std::is_same_v<decltype(&Derived::frameTick), Tick>) passes |= kFrameTickPass;
        if (!std::is_same_v<decltype(&Derived::lateTick), Tick>) passes |= kLateTickPass;
        return passes;
    }
};

// Whether T is a component class made with ComponentOf, which isClass knows by its key.
template <class T, class = void>
struct IsKeyedComponent : std::false_type {};
template <class T>
struct IsKeyedComponent<T, std::void_t<typename T::KeyedClass>>
    : std::bool_constant<std::is_base_of_v<Component, T> &&
                         std::is_same_v<typename T::KeyedClass, T>> {};

// `c` as a T, or null, as dynamic_cast<T*> gives it: by isClass for a class made with ComponentOf,
// by dynamic_cast for anything else (a shared base such as Collider, an interface).
template <class T, class C>
T* componentCast(C* c) {
    using Plain = std::remove_cv_t<T>;
    if constexpr (IsKeyedComponent<Plain>::value) {
        return c && c->isClass(&ComponentKey<Plain>::value) ? static_cast<T*>(c) : nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}

}  // namespace tb
