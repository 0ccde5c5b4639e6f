#pragma once
// The scene: every object, the frame loop, routines, scheduled calls and systems.
//
// One frame, Scene::step(realSeconds), in this order:
//   1. the clock advances (frame time capped, scaled by the time scale);
//   2. pending Start calls;
//   3. physics steps, 0..n of them (none while the time scale is 0), each:
//        pending Starts, physics ticks of every component in scene order, then each system's
//        physicsStep (the physics world simulates and reports its contacts);
//   4. pending Starts, then frame ticks in scene order;
//   5. scheduled calls that are due, earliest first;
//   6. routines whose wait is over (seconds, real seconds, one frame);
//   7. late ticks in scene order;
//   8. routines waiting for the end of the frame;
//   9. each system's frameEnd;
//  10. removals that are due: OnDisable and OnDestroy, then the objects go and their handles
//      read as null.
// Scene order is depth first: roots in creation order, children in their order. Activation
// hooks (Awake, OnEnable, OnDisable) run inside the call that changes activation.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/clock.hpp"
#include "engine/core/ordered_components.hpp"
#include "engine/core/random.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/scene_system.hpp"
#include "engine/core/scheduled_calls.hpp"

namespace tb {

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // A new object, active unless asked otherwise, under `parent` or at the root.
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr, bool active = true);
    // Copies an object tree: placed first (under `parent`, keeping the original's local
    // placement), activated last. References inside the tree point into the copy.
    SceneObject& instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    // As above, then placed at a world position before activation.
    SceneObject& instantiate(const SceneObject& original, const Vec3& worldPosition,
                             SceneObject* parent = nullptr);
    // Removes an object and its children at the end of the frame `delay` seconds of game time on.
    void destroy(SceneObject& object, float delay = 0.0f);

    // Active objects only.
    SceneObject* find(std::string_view name) const;
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    template <class T>
    T* findComponent() const {
        for (SceneObject* o : ordered()) {
            if (!o->activeInHierarchy()) continue;
            if (T* t = o->getComponent<T>()) return t;
        }
        return nullptr;
    }
    // Every active object in scene order; a switched-off object's subtree is passed over whole,
    // not object by object. `visit` must not add or remove objects.
    template <class F>
    void forEachActive(F&& visit) const {
        const std::vector<SceneObject*>& order = ordered();
        for (std::size_t k = 0; k < order.size();) {
            if (!order[k]->activeInHierarchy()) {
                k = orderEnds_[k];
                continue;
            }
            visit(*order[k]);
            ++k;
        }
    }

    // Every component of the class T (one made with ComponentOf) on every object, switched off
    // or not, in scene order. The list is kept until the scene's structure changes, so a look-up
    // made every frame walks the scene only after objects or components came or went.
    template <class T, class F>
    void forEachComponentOf(F&& visit) const {
        static_assert(IsKeyedComponent<T>::value, "T must be made with ComponentOf");
        for (Component* c : componentsOf(&ComponentKey<T>::value))
            visit(*static_cast<T*>(c));
    }

    const std::vector<SceneObject*>& roots() const { return roots_; }
    // Every object in scene order, active or not.
    const std::vector<SceneObject*>& ordered() const;
    // For each entry of ordered(), the index just past its descendants.
    const std::vector<std::uint32_t>& subtreeEnds() const {
        ordered();
        return orderEnds_;
    }
    std::size_t objectCount() const { return objects_.size(); }
    // Changes whenever an object or a component joins or leaves the scene or an object moves in
    // the tree (not when one is switched on or off): what a system that keeps a list of the
    // scene's components across frames builds it again on.
    std::uint64_t structureVersion() const { return orderVersion_; }

    // Runs one frame that took `realSeconds` of real time.
    void step(double realSeconds);
    // Runs up to `count` of the Start calls the next frame would begin with, for a start-up
    // that spreads them over several turns; true once none is left.
    bool startPending(std::size_t count);
    // The app's lifecycle, passed to every component of every active object.
    void broadcastPause(bool paused);
    void broadcastQuit();

    template <class T>
    T& addSystem(std::unique_ptr<T> system) {
        T& ref = *system;
        systems_.push_back({&SystemKey<T>::value, std::move(system)});
        return ref;
    }
    template <class T>
    T* system() const {
        for (const auto& s : systems_) {
            if (s.key == &SystemKey<T>::value) return static_cast<T*>(s.system.get());
        }
        return nullptr;
    }

    // Where the last frame's time went, kept only when asked for (the browser's probe shows it;
    // off, a frame reads no clock): the components' ticks with the calls and routines, and the
    // steps of one system, in seconds.
    void keepStepTimes(bool on) { keepStepTimes_ = on; }
    double lastTicksSeconds() const { return lastTicksSeconds_; }
    template <class T>
    double lastSystemSeconds() const {
        for (const auto& s : systems_) {
            if (s.key == &SystemKey<T>::value) return s.lastSeconds;
        }
        return 0;
    }

    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    // The game's randomness: seeded by --seed, so a run repeats exactly.
    Random& random() { return random_; }
    // Randomness for looks only (particles), kept apart so effects never shift the game's own
    // sequence, whatever is drawn.
    Random& effectRandom() { return effectRandom_; }
    RoutineScheduler& routines() { return routines_; }
    CallScheduler& calls() { return calls_; }
    const CallScheduler& calls() const { return calls_; }

private:
    friend class SceneObject;
    friend class Component;

    // One address per system class. Components ask for their systems many times a frame, and
    // type names compared as strings were a share of that frame.
    template <class T>
    struct SystemKey {
        static constexpr char value = 0;
    };
    struct SystemEntry {
        const void* key;
        std::unique_ptr<SceneSystem> system;
        double lastSeconds = 0;
    };
    struct Removal {
        Ref<SceneObject> object;
        double time;
    };

    void orderChanged() {
        orderDirty_ = true;
        ++orderVersion_;
    }
    // A component joined an object: the order stands, the lists of who ticks do not.
    void componentAdded() { ++orderVersion_; }
    void rootChanged(SceneObject& object, bool isRoot);
    void queueStart(Component& c);
    void runPendingStarts();
    // Every enabled, started component of every active object, in scene order.
    template <class F>
    void forEachTicking(F&& tick);
    // The same for the components whose class has a hook in `pass`.
    template <class F>
    void forEachTicking(TickPass pass, F&& tick);
    void refreshTickOrder();
    const std::vector<Component*>& componentsOf(const void* classKey) const;
    void runRemovals();
    void removeNow(SceneObject& object);
    SceneObject& copyTree(const SceneObject& original, SceneObject* parent,
                          std::vector<std::pair<const Trackable*, const Trackable*>>& map);
    void syncClock();

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;
    mutable std::vector<SceneObject*> order_;
    // For each entry of order_, the index just past its descendants.
    mutable std::vector<std::uint32_t> orderEnds_;
    mutable bool orderDirty_ = true;
    std::uint64_t orderVersion_ = 0;
    // The order as the passes of ticks walk it, copied again only after the order changed.
    std::vector<SceneObject*> tickOrder_;
    std::vector<std::uint32_t> tickEnds_;
    std::uint64_t tickVersion_ = ~std::uint64_t{0};
    // Of that order, the components that tick in each pass (physics, frame, late).
    OrderedComponents<Component> tickers_[3];
    // forEachComponentOf's lists by class key, each with the structure version it was taken at.
    struct ClassList {
        std::uint64_t version = 0;
        std::vector<Component*> components;
    };
    mutable std::unordered_map<const void*, ClassList> classLists_;
    int tickDepth_ = 0;
    std::vector<SystemEntry> systems_;
    std::vector<Ref<Component>> pendingStart_;
    std::size_t startsRun_ = 0;  // of pendingStart_, the ones gone through
    std::vector<Removal> removals_;
    Clock clock_;
    Random random_;
    Random effectRandom_{7};
    RoutineScheduler routines_;
    CallScheduler calls_;
    std::uint64_t nextId_ = 1;
    bool keepStepTimes_ = false;
    double lastTicksSeconds_ = 0;
};

}  // namespace tb
