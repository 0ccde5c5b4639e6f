/*
 * Keeps a tree of objects and runs it frame by frame. Objects are owned in one flat list; the
 * depth-first order, the tick lists and the per-class lists are caches of plain pointers, rebuilt
 * on demand when a dirty flag or a version shows that the structure changed. Starts and removals
 * are queued through handles that read null once their target is gone. step works them off at
 * fixed points, removals last, so a frame frees objects only after its ticks are over.
 */
#include "engine/core/scene.hpp"

#include <algorithm>
#include <chrono>
#include <unordered_map>

#include "engine/core/reflection.hpp"

namespace tb {

Scene::Scene() = default;

Scene::~Scene() {
    // Objects go first, while the systems their components talk to still exist; children before
    // parents, newest first.
    routines_.clear();
    roots_.clear();
    order_.clear();
    // Popped one at a time because clear() does not promise an order of destruction.
    while (!objects_.empty())
        objects_.pop_back();
    systems_.clear();
}

SceneObject& Scene::createObject(std::string name, SceneObject* parent, bool active) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& o = *objects_.back();
    o.activeSelf_ = active;
    if (parent) {
        o.transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&o.transform_);
    } else {
        roots_.push_back(&o);
    }
    o.activeInHierarchy_ = active && (!parent || parent->activeInHierarchy_);
    orderChanged();
    return o;
}

void Scene::rootChanged(SceneObject& object, bool isRoot) {
    std::erase(roots_, &object);
    if (isRoot) roots_.push_back(&object);
}

const std::vector<SceneObject*>& Scene::ordered() const {
    if (orderDirty_) {
        constexpr std::uint32_t kNoParent = ~std::uint32_t{0};
        struct Pending {
            const Transform* transform;
            std::uint32_t parent;  // index in order_
        };
        order_.clear();
        order_.reserve(objects_.size());
        std::vector<std::uint32_t> parents;
        parents.reserve(objects_.size());
        std::vector<Pending> stack;
        for (auto it = roots_.rbegin(); it != roots_.rend(); ++it)
            stack.push_back({&(*it)->transform(), kNoParent});
        while (!stack.empty()) {
            const Pending p = stack.back();
            stack.pop_back();
            const auto index = static_cast<std::uint32_t>(order_.size());
            order_.push_back(&p.transform->object());
            parents.push_back(p.parent);
            const auto& kids = p.transform->children();
            for (auto it = kids.rbegin(); it != kids.rend(); ++it)
                stack.push_back({*it, index});
        }
        // Depth first, so each subtree is one run of entries; it ends where its last one does.
        orderEnds_.resize(order_.size());
        for (std::size_t i = 0; i < order_.size(); ++i)
            orderEnds_[i] = static_cast<std::uint32_t>(i + 1);
        // A child stands after its parent, so going backwards its end is final before the parent
        // takes it. For A with children B and D, and C below B, the order is A B C D and the ends
        // go from 1 2 3 4 to 4 3 3 4.
        for (std::size_t i = order_.size(); i-- > 0;) {
            if (parents[i] != kNoParent)
                orderEnds_[parents[i]] = std::max(orderEnds_[parents[i]], orderEnds_[i]);
        }
        orderDirty_ = false;
    }
    return order_;
}

SceneObject& Scene::copyTree(const SceneObject& original, SceneObject* parent,
                             std::vector<std::pair<const Trackable*, const Trackable*>>& map) {
    // Made switched off, so the tree stays inactive while components and children are still being
    // added.
    SceneObject& copy = createObject(original.name(), parent, false);
    copy.tag_ = original.tag_;
    copy.layer_ = original.layer_;
    copy.transform_.copyLocalPlacement(original.transform_);
    map.emplace_back(&original, &copy);
    for (const auto& c : original.components_) {
        std::unique_ptr<Component> clone = c->clone();
        clone->owner_ = &copy;
        map.emplace_back(c.get(), clone.get());
        copy.components_.push_back(std::move(clone));
    }
    for (const Transform* child : original.transform_.children()) {
        SceneObject& childCopy = copyTree(child->object(), &copy, map);
        // Only the child's own flag is copied; the root is still off, so nothing below it becomes
        // active yet.
        childCopy.activeSelf_ = child->object().activeSelf_;
    }
    return copy;
}

SceneObject& Scene::instantiate(const SceneObject& original, SceneObject* parent) {
    std::vector<std::pair<const Trackable*, const Trackable*>> pairs;
    SceneObject& root = copyTree(original, parent, pairs);
    std::unordered_map<const Trackable*, const Trackable*> map(pairs.begin(), pairs.end());
    // Done after the whole tree is copied, as a reference may point to an object copied later. One
    // that points outside the tree is not in the map and keeps its target.
    for (const auto& [from, to] : pairs) {
        auto* component = dynamic_cast<Component*>(const_cast<Trackable*>(to));
        if (!component) continue;
        const ComponentClass* cls = component->componentClass();
        if (!cls) continue;
        cls->forEachRef(*component, [&](RefBase& ref, const FieldType&) {
            auto it = map.find(ref.target());
            if (it != map.end()) ref.reset(it->second);
        });
    }
    root.setActive(original.activeSelf_);
    return root;
}

SceneObject& Scene::instantiate(const SceneObject& original, const Vec3& worldPosition,
                                SceneObject* parent) {
    // Activation is the last step; place the inactive copy first.
    const bool active = original.activeSelf_;
    auto& o = const_cast<SceneObject&>(original);
    // Lowers the original's own flag without running a hook, so the inner instantiate ends with
    // setActive(false) and the copy is still off when it is positioned.
    o.activeSelf_ = false;
    SceneObject& copy = instantiate(original, parent);
    o.activeSelf_ = active;
    copy.transform().setPosition(worldPosition);
    copy.setActive(active);
    return copy;
}

void Scene::destroy(SceneObject& object, float delay) {
    // Only queued: a delay of 2 asked at game time 5 is due at 7, and a negative delay counts as
    // 0.
    removals_.push_back({Ref<SceneObject>(object), clock_.time() + std::max(0.0f, delay)});
}

SceneObject* Scene::find(std::string_view name) const {
    for (SceneObject* o : ordered()) {
        if (o->activeInHierarchy() && o->name() == name) return o;
    }
    return nullptr;
}

SceneObject* Scene::findWithTag(std::string_view tag) const {
    for (SceneObject* o : ordered()) {
        if (o->activeInHierarchy() && o->tag() == tag) return o;
    }
    return nullptr;
}

std::vector<SceneObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (SceneObject* o : ordered()) {
        if (o->activeInHierarchy() && o->tag() == tag) out.push_back(o);
    }
    return out;
}

void Scene::queueStart(Component& c) {
    pendingStart_.emplace_back(c);
}

void Scene::runPendingStarts() {
    startPending(SIZE_MAX);
}

// startsRun_ keeps the place between calls, and an index stays good when the list grows inside
// Start. Only Starts that run use up count: of five entries with the second gone, a count of 2
// starts the first and third, leaves startsRun_ at 3 and returns false.
bool Scene::startPending(std::size_t count) {
    // Start may enable more components; they join the end of the list and start in this pass.
    while (count > 0 && startsRun_ < pendingStart_.size()) {
        Component* c = pendingStart_[startsRun_++].get();
        // A component switched off by now is dropped, not kept waiting. One queued twice starts
        // once, because started_ is set before Start runs.
        if (!c || c->started_ || !c->liveEnabled_) continue;
        c->started_ = true;
        c->Start();
        --count;
    }
    if (startsRun_ < pendingStart_.size()) return false;
    pendingStart_.clear();
    startsRun_ = 0;
    return true;
}

namespace {

std::size_t passIndex(TickPass pass) {
    switch (pass) {
        case kPhysicsTickPass:
            return 0;
        case kFrameTickPass:
            return 1;
        default:
            return 2;
    }
}

}  // namespace

void Scene::refreshTickOrder() {
    ordered();
    // A component joining raises the version without making the order dirty, so the version is
    // what tells that these copies are old.
    if (tickVersion_ == orderVersion_) return;
    tickOrder_ = order_;
    tickEnds_ = orderEnds_;
    tickVersion_ = orderVersion_;
    for (TickPass pass : {kPhysicsTickPass, kFrameTickPass, kLateTickPass}) {
        tickers_[passIndex(pass)].build(tickOrder_, tickEnds_, [pass](Component& c) {
            return c.tickPasses_ & pass ? &c : nullptr;
        });
    }
}

const std::vector<Component*>& Scene::componentsOf(const void* classKey) const {
    auto [it, added] = classLists_.try_emplace(classKey);
    ClassList& list = it->second;
    // A new entry has version 0, which can equal the scene's own, so being new is tested too. The
    // list is refilled in place, so a reference from an earlier call sees the new contents.
    if (added || list.version != orderVersion_) {
        list.components.clear();
        for (const SceneObject* o : ordered()) {
            for (const auto& c : o->components_) {
                if (c->isClass(classKey)) list.components.push_back(c.get());
            }
        }
        list.version = orderVersion_;
    }
    return list.components;
}

template <class F>
void Scene::forEachTicking(F&& tick) {
    // The order as the pass begins: objects made during the pass tick from the next pass on.
    // Objects go only between passes, so the copy of the order is taken again only after it
    // changed; a pass inside a pass (a hook that broadcasts) takes one of its own.
    std::vector<SceneObject*> ownOrder;
    std::vector<std::uint32_t> ownEnds;
    const std::vector<SceneObject*>* objects = &tickOrder_;
    const std::vector<std::uint32_t>* ends = &tickEnds_;
    if (tickDepth_ > 0) {
        ordered();
        ownOrder = order_;
        ownEnds = orderEnds_;
        objects = &ownOrder;
        ends = &ownEnds;
    } else {
        refreshTickOrder();
    }
    ++tickDepth_;
    for (std::size_t k = 0; k < objects->size();) {
        SceneObject* o = (*objects)[k];
        // Below a switched-off object everything is off too: the whole subtree is passed over.
        if (!o->activeInHierarchy_) {
            // With the ends 4 3 3 4, entry 1 switched off leads straight to entry 3.
            k = (*ends)[k];
            continue;
        }
        // The size and the flag are read again each round: a tick can add components or switch its
        // own object off.
        for (std::size_t i = 0; i < o->components_.size() && o->activeInHierarchy_; ++i) {
            Component& c = *o->components_[i];
            if (c.liveEnabled_ && c.started_) tick(c);
        }
        ++k;
    }
    --tickDepth_;
}

template <class F>
void Scene::forEachTicking(TickPass pass, F&& tick) {
    // The lists are taken with the order's copy and hold what it holds, so they keep its rules:
    // objects made during the pass tick from the next one on, an object switched off by an
    // earlier tick is passed over. Inside another pass, the copy is that pass's to keep.
    if (tickDepth_ > 0) {
        // Walks everything and filters by the pass bit, since refreshing tickers_ would change the
        // lists the outer pass is reading.
        forEachTicking([&](Component& c) {
            if (c.tickPasses_ & pass) tick(c);
        });
        return;
    }
    refreshTickOrder();
    ++tickDepth_;
    tickers_[passIndex(pass)].forEachOnActive([&](const OrderedComponents<Component>::Entry& e) {
        if (e.component->liveEnabled_ && e.component->started_) tick(*e.component);
    });
    --tickDepth_;
}

void Scene::syncClock() {
    // The scheduler reads no clock itself. step calls this once, right after beginFrame, so waits
    // begun later in the frame count from the same times.
    routines_.setClock(clock_.time(), clock_.unscaledTime(), clock_.frameCount());
}

namespace {

// The seconds since the last lap, or nothing at all while no one asked for step times.
class StepLaps {
public:
    explicit StepLaps(bool on) : on_(on) {
        if (on_) last_ = std::chrono::steady_clock::now();
    }
    void lap(double& into) {
        if (!on_) return;
        const auto now = std::chrono::steady_clock::now();
        // Added, not assigned, because ticks and systems take several laps in a frame with more
        // than one physics step.
        into += std::chrono::duration<double>(now - last_).count();
        last_ = now;
    }

private:
    bool on_;
    std::chrono::steady_clock::time_point last_;
};

}  // namespace

void Scene::step(double realSeconds) {
    StepLaps laps(keepStepTimes_);
    lastTicksSeconds_ = 0;
    for (auto& s : systems_)
        s.lastSeconds = 0;
    const int steps = clock_.beginFrame(realSeconds);
    syncClock();
    runPendingStarts();
    const float fixed = clock_.fixedStep();
    for (int i = 0; i < steps; ++i) {
        // What the previous step enabled gets its Start before it takes part in this one.
        runPendingStarts();
        forEachTicking(kPhysicsTickPass, [fixed](Component& c) { c.physicsTick(fixed); });
        laps.lap(lastTicksSeconds_);
        for (auto& s : systems_) {
            s.system->physicsStep(*this, fixed);
            laps.lap(s.lastSeconds);
        }
        clock_.advanceFixed();
    }
    runPendingStarts();
    const float dt = clock_.deltaTime();
    forEachTicking(kFrameTickPass, [dt](Component& c) { c.frameTick(dt); });
    calls_.fireDue(clock_.time());
    routines_.resumeFrameWaits();
    forEachTicking(kLateTickPass, [dt](Component& c) { c.lateTick(dt); });
    routines_.resumeEndOfFrame();
    laps.lap(lastTicksSeconds_);
    for (auto& s : systems_) {
        s.system->frameEnd(*this, clock_.interpolation());
        laps.lap(s.lastSeconds);
    }
    runRemovals();
}

void Scene::broadcastPause(bool paused) {
    forEachTicking([paused](Component& c) { c.OnApplicationPause(paused); });
}

void Scene::broadcastQuit() {
    forEachTicking([](Component& c) { c.OnApplicationQuit(); });
}

void Scene::runRemovals() {
    const double now = clock_.time();
    std::vector<Ref<SceneObject>> due;
    // The due ones are taken out before any hook runs: OnDisable or OnDestroy may call destroy,
    // which appends to removals_. Such a request waits for a later frame's end.
    std::erase_if(removals_, [&](const Removal& r) {
        if (!r.object) return true;
        if (r.time > now + tb::kTimeEpsilon) return false;
        due.push_back(r.object);
        return true;
    });
    bool removedAny = false;
    for (const Ref<SceneObject>& r : due) {
        // An object asked for twice, or a child whose parent was removed just before, is already
        // marked and does not get its hooks again.
        if (SceneObject* o = r.get(); o && !o->removalPending_) {
            removeNow(*o);
            removedAny = true;
        }
    }
    if (!removedAny) return;
    // Freed together after the hooks have run, so a hook can still reach other objects going in
    // this frame. orderChanged then makes the caches rebuild without them.
    std::erase_if(objects_,
                  [](const std::unique_ptr<SceneObject>& o) { return o->removalPending_; });
    orderChanged();
}

void Scene::removeNow(SceneObject& object) {
    // Everything below goes too; OnDisable first (through deactivation), then OnDestroy.
    std::vector<SceneObject*> tree;
    // Gathered before any hook runs, so what goes is the tree as it stands now.
    std::vector<SceneObject*> stack{&object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        tree.push_back(o);
        for (const Transform* c : o->transform_.children())
            stack.push_back(&c->object());
    }
    object.setActive(false);
    for (SceneObject* o : tree) {
        o->removalPending_ = true;
        routines_.stopAllOf(*o);
        for (auto& c : o->components_) {
            if (c->awake_) c->OnDestroy();
        }
    }
    // Only the top is unhooked; links inside the tree go with it.
    object.transform_.detachFromParent();
    std::erase(roots_, &object);
}

}  // namespace tb
