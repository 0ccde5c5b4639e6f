/*
 * Keeps the records of bodies and colliders in step with Bullet's world. A joining component only
 * queues its record; flush() places the queued bodies and colliders and then rebuilds the bodies
 * marked for it. A solid collider under a body becomes part of that body's shape, while triggers
 * and colliders without a body get a collision object of their own. The layer masks, user indices
 * and owner ids written here decide, through PairFilter, which pairs exist, and colliderOf() leads
 * from a contact back to its record.
 */
#include "engine/physics/detail/world_state.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"

namespace tb::detail {
namespace {

// Bodies that move slower than this for two seconds fall asleep.
constexpr float kSleepLinear = 0.2f;
constexpr float kSleepAngular = 0.2f;

int ownerId(const SceneObject& o) {
    return static_cast<int>(o.id());
}

// A quaternion and its negative are the same rotation, hence the absolute value. w is the cosine
// of half the angle, so the tolerance admits turns of up to about 0.16 degrees.
bool isIdentity(const Quat& q) {
    return std::fabs(q.w) > 1.0f - 1e-6f;
}

}  // namespace

SceneObject* ColliderRecord::bodyObject() const {
    return body ? &body->object() : nullptr;
}

// Maps a contact's child index to the collider it belongs to. With three solids, index 2 gives the
// third; -1, an index past the end, or any index on a direct body gives the first.
ColliderRecord* BodyRecord::childAt(int index) const {
    if (solids.empty()) return nullptr;
    if (direct || index < 0 || index >= static_cast<int>(solids.size())) return solids.front();
    return solids[static_cast<std::size_t>(index)];
}

void LayerMatrix::set(std::span<const LayerMask> masks) {
    // Layers beyond the given masks keep all their bits, so they meet every layer whose own mask
    // agrees.
    authored_.fill(~0u);
    for (std::size_t i = 0; i < masks.size() && i < authored_.size(); ++i)
        authored_[i] = masks[i].bits;
    refresh();
}

void LayerMatrix::set(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        log::error("physics: layers " + std::to_string(a) + " and " + std::to_string(b) +
                   " are not both within 0..31");
        return;
    }
    const auto apply = [collide](std::uint32_t& row, int bit) {
        row = collide ? row | (1u << bit) : row & ~(1u << bit);
    };
    apply(authored_[a], b);
    apply(authored_[b], a);
    refresh();
}

// Derives the rows in use from the authored masks. If layer 3 allows 5 but layer 5 does not allow
// 3, both rows lose the bit and the two do not meet.
void LayerMatrix::refresh() {
    for (int a = 0; a < 32; ++a) {
        std::uint32_t row = 0;
        for (int b = 0; b < 32; ++b) {
            if ((authored_[a] >> b & 1u) && (authored_[b] >> a & 1u)) row |= 1u << b;
        }
        rows_[a] = row;
    }
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask)) {
        return false;
    }
    const auto* x = static_cast<const btCollisionObject*>(a->m_clientObject);
    const auto* y = static_cast<const btCollisionObject*>(b->m_clientObject);
    // Two objects that neither move by simulation nor act as triggers have nothing to report;
    // kinematic bodies carry no flag, so they pair only with dynamic bodies and triggers.
    if (!((x->getUserIndex() | y->getUserIndex()) & (kMovesFlag | kTriggerFlag))) return false;
    // Equal owners mean parts of one body, such as its shape and a trigger it carries.
    return x->getUserIndex2() != y->getUserIndex2();
}

WorldState::WorldState() {
    world.setGravity(toBt(gravity));
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Static colliders are refreshed by hand when they move; only moving objects each step.
    world.setForceUpdateAllAabbs(false);
}

// Members are destroyed in reverse order of declaration, so the records go before `world`, whose
// own destructor still visits the objects it lists.
WorldState::~WorldState() {
    // The library's world refers to every object and shape; let go of them first.
    for (auto& b : bodies) {
        if (b->inWorld()) world.removeRigidBody(b->rb.get());
    }
    for (auto& c : colliders) {
        if (c->standalone) world.removeCollisionObject(c->standalone.get());
    }
}

// ---- joining and leaving -------------------------------------------------------------------

void WorldState::addCollider(Collider& c) {
    if (c.record_) return;
    colliders.push_back(std::make_unique<ColliderRecord>(c, nextId++));
    c.record_.set(colliders.back().get());
    unplacedColliders.push_back(colliders.back().get());
}

void WorldState::removeCollider(Collider& c) {
    ColliderRecord* r = c.record_.get();
    if (!r) return;
    // Exits go out first, because their delivery needs the link that is cleared below.
    deliverExitsOf(*r);
    unplace(*r);
    std::erase(unplacedColliders, r);
    c.record_.set(nullptr);
    std::erase_if(colliders, [r](const auto& p) { return p.get() == r; });
}

void WorldState::colliderChanged(Collider& c) {
    ColliderRecord* r = c.record_.get();
    if (!r) return;
    // Turning into a trigger or back is a different kind of contact: end the old ones.
    if (r->placed && r->trigger != c.isTrigger()) deliverExitsOf(*r);
    // An exit hook may have removed this very collider and its record with it, so the link is
    // checked before `r` is used again.
    if (!c.record_) return;
    r->shapeDirty = true;
    // Only a placed record is queued here; an unplaced one is already waiting for the flush.
    if (r->placed) {
        unplace(*r);
        unplacedColliders.push_back(r);
    }
}

void WorldState::addBody(RigidBody& b) {
    if (b.record_) return;
    bodies.push_back(std::make_unique<BodyRecord>(b, nextId++));
    b.record_.set(bodies.back().get());
    unplacedBodies.push_back(bodies.back().get());
}

void WorldState::removeBody(RigidBody& b) {
    BodyRecord* r = b.record_.get();
    if (!r) return;
    // Its colliders stay in the world: they wait to join whatever body or none is above them.
    for (auto* list : {&r->solids, &r->triggers}) {
        // Iterates over a copy, since unplace() erases the collider from the list being walked.
        for (ColliderRecord* c : std::vector<ColliderRecord*>(*list)) {
            unplace(*c);
            unplacedColliders.push_back(c);
        }
    }
    // The velocities go back to the component, from which rebuildBody takes them if the body joins
    // again.
    if (r->inWorld()) {
        b.velocity_ = toVec3(r->rb->getLinearVelocity());
        b.angularVelocity_ = toVec3(r->rb->getAngularVelocity());
        world.removeRigidBody(r->rb.get());
    }
    std::erase(unplacedBodies, r);
    b.record_.set(nullptr);
    std::erase_if(bodies, [r](const auto& p) { return p.get() == r; });
}

// Only marks the body, so several changed settings between two flushes cost a single rebuild.
void WorldState::bodyChanged(RigidBody& b) {
    if (BodyRecord* r = b.record_.get()) {
        r->rebuild = true;
        bodiesToRebuild = true;
    }
}

// ---- placing ---------------------------------------------------------------------------------

void WorldState::flush() {
    if (unplacedBodies.empty() && unplacedColliders.empty() && !bodiesToRebuild) return;
    for (BodyRecord* b : std::exchange(unplacedBodies, {}))
        placeBody(*b);
    for (ColliderRecord* c : std::exchange(unplacedColliders, {})) {
        // A body placed just above may have adopted this collider already.
        if (!c->placed) placeCollider(*c, nearestBody(*c));
    }
    bodiesToRebuild = false;
    // Comes last because placing a collider marks its body: one that gained five colliders is
    // rebuilt once, with all of them in.
    for (auto& b : bodies) {
        if (b->placed && b->rebuild) rebuildBody(*b);
    }
}

void WorldState::placeBody(BodyRecord& b) {
    b.placed = true;
    b.rebuild = true;
    // Both poses start equal, so drawing between them shows the body at rest in its place and not
    // sliding in from the origin.
    b.current = b.previous = poseOf(b.object());
    adopt(b, b.object(), true);
}

// Takes every collider below the body, except those under a body of their own.
void WorldState::adopt(BodyRecord& b, SceneObject& o, bool isBodyObject) {
    // Only a RigidBody with a record ends the walk. One that has not joined is passed over, and
    // the colliders below it go to `b`.
    for (const auto& component : o.components()) {
        if (!isBodyObject) {
            if (auto* other = componentCast<RigidBody>(component.get()); other && other->record_)
                return;
        }
    }
    for (const auto& component : o.components()) {
        auto* c = dynamic_cast<Collider*>(component.get());
        if (!c || !c->record_) continue;
        ColliderRecord& r = *c->record_.get();
        // A collider that stands alone or belongs to a body further up is taken over; one already
        // on this body stays as it is.
        if (r.placed && r.body == &b) continue;
        unplace(r);
        placeCollider(r, &b);
    }
    for (std::size_t i = 0; i < o.childCount(); ++i)
        adopt(b, o.child(i), false);
}

// Searches from the collider's own object upwards, so the closest joined body wins. Null means the
// collider stands alone.
BodyRecord* WorldState::nearestBody(const ColliderRecord& r) const {
    for (const SceneObject* o = &r.object(); o; o = o->parent()) {
        for (const auto& component : o->components()) {
            if (auto* b = componentCast<RigidBody>(component.get()); b && b->record_)
                return b->record_.get();
        }
    }
    return nullptr;
}

// Builds the shape for the body the collider is on, so `r.body` must be set beforehand. The
// replacements for loose triangles and terrain hold for triggers on a body as well as for solids.
void WorldState::buildColliderShape(ColliderRecord& r) {
    ColliderShape shape = r.collider->shape();
    if (r.body && shape.kind == ColliderShape::Kind::TriangleMesh) {
        log::warning("MeshCollider on '" + r.object().name() +
                     "': loose triangles cannot move with a body; using their convex hull");
        shape.kind = ColliderShape::Kind::ConvexHull;
    } else if (r.body && shape.kind == ColliderShape::Kind::Heightfield) {
        log::warning("TerrainCollider on '" + r.object().name() +
                     "': terrain cannot move with a body; it is left out");
        shape.kind = ColliderShape::Kind::None;
    }
    const Transform& t = r.object().transform();
    r.seenScale = t.lossyScale();
    r.built = buildShape(shape, r.seenScale, r.collider->center());
    r.shapeDirty = false;
}

void WorldState::placeCollider(ColliderRecord& r, BodyRecord* body) {
    r.body = body;
    r.placed = true;
    r.trigger = r.collider->isTrigger();
    buildColliderShape(r);
    r.seenVersion = r.object().transform().version();
    // A collider without a shape still counts as placed, so later flushes leave it alone until it
    // is queued again.
    if (!r.built.shape) return;
    if (body && !r.trigger) {
        body->solids.push_back(&r);
        body->rebuild = true;
        bodiesToRebuild = true;
        return;
    }
    if (body) body->triggers.push_back(&r);
    addStandalone(r);
}

void WorldState::addStandalone(ColliderRecord& r) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(r.built.shape.get());
    o->setUserPointer(static_cast<RecordBase*>(&r));
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);
    o->setFriction(materialRoot(r.collider->friction()));
    o->setRestitution(materialRoot(r.collider->bounciness()));
    // Triggers stay awake so that they keep checking bodies asleep inside them.
    o->forceActivationState(r.trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    o->setUserIndex(r.trigger ? kTriggerFlag : 0);
    // A trigger on a body takes the body's id as its owner, which makes the pair filter drop its
    // pair with that body.
    o->setUserIndex2(ownerId(r.body ? r.body->object() : r.object()));
    r.standalone = std::move(o);
    // `standalone` is assigned first because colliderTransform() chooses its formula by it. The
    // transform must be in before the object joins the world, which computes its bounds from it.
    r.standalone->setWorldTransform(colliderTransform(r));
    r.seenLayer = r.object().layer();
    addToWorld(*r.standalone, r.seenLayer);
}

void WorldState::unplace(ColliderRecord& r) {
    if (r.standalone) {
        removeFromWorld(*r.standalone);
        r.standalone.reset();
    }
    if (r.body) {
        // Only solids are part of the body's shape, so losing one forces a rebuild, while losing a
        // trigger does not.
        if (std::erase(r.body->solids, &r)) {
            r.body->rebuild = true;
            bodiesToRebuild = true;
        }
        std::erase(r.body->triggers, &r);
    }
    r.body = nullptr;
    r.placed = false;
}

// The body's frame sits at its centre of mass: with com (0, 1, 0), a part at (0, 3, 0) in the
// object's space lies at (0, 2, 0) in that frame.
btTransform WorldState::colliderTransform(const ColliderRecord& r) const {
    if (r.standalone) {
        return (poseOf(r.object()) * Pose{r.built.offset, Quat(1, 0, 0, 0)}).toBt();
    }
    const BodyRecord& b = *r.body;
    const btTransform& bodyFrame = b.rb->getWorldTransform();
    if (b.direct) return bodyFrame;
    return bodyFrame * (Pose{r.inBody.position - b.com, r.inBody.rotation}).toBt();
}

void WorldState::rebuildBody(BodyRecord& b) {
    b.rebuild = false;
    // The body is out of the world while its shape, mass and flags change; configureBody() adds it
    // again with the new filter.
    if (b.inWorld()) world.removeRigidBody(b.rb.get());
    RigidBody& c = *b.body;
    const Pose bodyPose = poseOf(b.object());
    const Pose toBody = bodyPose.inverse();

    float volume = 0;
    Vec3 weighted(0.0f);
    for (ColliderRecord* s : b.solids) {
        s->inBody = toBody * poseOf(s->object()) * Pose{s->built.offset, Quat(1, 0, 0, 0)};
        volume += s->built.volume;
        weighted += s->built.volume * s->inBody.position;
    }
    // The automatic centre is the average of the solids' positions weighted by volume: volume 1 at
    // x = 0 and volume 3 at x = 4 give 12 / 4 = 3. Without any volume it falls back to the
    // object's origin.
    b.com = c.autoCenterOfMass_ ? (volume > 0 ? weighted / volume : Vec3(0.0f)) : c.centerOfMass_;

    // A single unrotated collider at the centre of mass needs no compound. With the automatic
    // centre, a lone box offset by (0, 1, 0) qualifies, since com is then (0, 1, 0) too.
    b.direct = b.solids.size() == 1 && glm::length(b.solids[0]->inBody.position - b.com) < 1e-6f &&
               isIdentity(b.solids[0]->inBody.rotation);
    // Held until the function returns, so the shape the body still points at outlives the switch
    // to the new one.
    std::unique_ptr<btCompoundShape> oldCompound = std::move(b.compound);
    btCollisionShape* shape = nullptr;
    if (b.direct) {
        shape = b.solids[0]->built.shape.get();
    } else {
        // From five children on, the compound keeps a tree over their bounds.
        b.compound = std::make_unique<btCompoundShape>(b.solids.size() > 4);
        for (ColliderRecord* s : b.solids) {
            b.compound->addChildShape((Pose{s->inBody.position - b.com, s->inBody.rotation}).toBt(),
                                      s->built.shape.get());
        }
        shape = b.compound.get();
    }
    if (!b.rb) {
        // The mass of 1 only gets the body constructed; configureBody() sets the real mass and
        // inertia.
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape);
        b.rb = std::make_unique<btRigidBody>(info);
        b.rb->setUserPointer(static_cast<RecordBase*>(&b));
        b.rb->setLinearVelocity(toBt(c.velocity_));
        b.rb->setAngularVelocity(toBt(c.angularVelocity_));
        // Starting out equal to the component's setting keeps configureBody() from clearing the
        // velocities just handed over.
        b.wasKinematic = c.isKinematic_;
    } else {
        b.rb->setCollisionShape(shape);
    }
    b.rb->setWorldTransform(b.massFrame(bodyPose));
    b.rb->setInterpolationWorldTransform(b.rb->getWorldTransform());
    // These versions belong to the poses read above, so the body's own placement does not count as
    // a later move.
    b.writtenVersion = b.object().transform().version();
    for (ColliderRecord* s : b.solids)
        s->seenVersion = s->object().transform().version();
    configureBody(b);
}

void WorldState::configureBody(BodyRecord& b) {
    RigidBody& c = *b.body;
    btRigidBody& rb = *b.rb;
    const bool kinematic = c.isKinematic_;
    float mass = c.mass_;
    // Written as a negation so that NaN fails too. The replacement is stored in the component, so
    // a mass of -2 is reported once and not on every rebuild.
    if (!(mass > 0) || !std::isfinite(mass)) {
        log::error("RigidBody on '" + b.object().name() + "': mass " + std::to_string(mass) +
                   " is not a positive number; using 1");
        mass = c.mass_ = 1;
    }
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        // Zero inertia would leave the body unable to turn, so a result of zero is replaced by a
        // tenth of the mass per axis: mass 2 gives 0.2.
        rb.getCollisionShape()->calculateLocalInertia(mass, inertia);
        // A body without solid colliders still turns under torques, as a small ball would.
        if (inertia.length2() <= 0) inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);
    }
    rb.setMassProps(kinematic ? 0 : mass, inertia);
    // Read after setMassProps(), which itself sets or clears the static flag according to the
    // mass.
    int flags = rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
    rb.updateInertiaTensor();

    rb.setDamping(dampingOf(c.drag_), dampingOf(c.angularDrag_));
    setBodyGravity(rb, c.useGravity_ && !kinematic, toBt(gravity));
    setMotionFactors(rb, c.constraints());

    float friction = 0, bounciness = 0;
    // The body has one friction and one bounciness, so it takes the plain average of its solids,
    // whatever their size: 0.4 and 0.8 give 0.6.
    for (const ColliderRecord* s : b.solids) {
        friction += s->collider->friction();
        bounciness += s->collider->bounciness();
    }
    const float n = b.solids.empty() ? 1.0f : static_cast<float>(b.solids.size());
    rb.setFriction(materialRoot(b.solids.empty() ? 0.6f : friction / n));
    rb.setRestitution(materialRoot(bounciness / n));
    rb.setSleepingThresholds(kSleepLinear, kSleepAngular);

    if (c.collisionDetection_ == CollisionDetection::Continuous && !b.solids.empty()) {
        // The sphere swept along each step fits inside the body's thinnest side.
        btVector3 lo, hi;
        rb.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 half = (hi - lo) * 0.5f;
        // A box of 1 by 0.4 by 2 gives 0.2 here: the sweep starts once a step moves the body
        // further than 0.2, with a sphere of radius 0.16.
        const float inner = std::min({half.x(), half.y(), half.z()});
        rb.setCcdMotionThreshold(inner);
        rb.setCcdSweptSphereRadius(0.8f * inner);
    } else {
        rb.setCcdMotionThreshold(0);
        rb.setCcdSweptSphereRadius(0);
    }

    // Velocities are cleared only when the kinematic setting flips, so other changes do not stop a
    // moving body.
    if (kinematic != b.wasKinematic) {
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
        b.wasKinematic = kinematic;
    }
    if (kinematic) {
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Bullet's ordinary state changes do not replace DISABLE_DEACTIVATION, so a body that was
        // kinematic must be forced out of it or it would never sleep again.
        if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
        rb.activate(true);
    }
    // Both indices and the activation state are set before addRigidBody(), as the pair filter
    // reads the indices when the broadphase forms pairs.
    rb.setUserIndex(kinematic ? 0 : kMovesFlag);
    rb.setUserIndex2(ownerId(b.object()));
    b.seenLayer = b.object().layer();
    world.addRigidBody(&rb, static_cast<int>(1u << b.seenLayer),
                       static_cast<int>(layers.row(b.seenLayer)));
    for (ColliderRecord* t : b.triggers) {
        // The owner of a body's triggers is the body: they never report its own shape.
        if (t->standalone && t->standalone->getUserIndex2() != rb.getUserIndex2()) {
            // The filter is consulted when a pair forms, so a new owner takes effect only by
            // leaving the world and joining again.
            removeFromWorld(*t->standalone);
            t->standalone->setUserIndex2(rb.getUserIndex2());
            addToWorld(*t->standalone, t->seenLayer);
        }
    }
}

void WorldState::addToWorld(btCollisionObject& o, int layer) {
    world.addCollisionObject(&o, static_cast<int>(1u << layer),
                             static_cast<int>(layers.row(layer)));
}

void WorldState::removeFromWorld(btCollisionObject& o) {
    world.removeCollisionObject(&o);
}

void WorldState::setGravity(const Vec3& g) {
    gravity = g;
    world.setGravity(toBt(g));
    // Sleeping bodies are not simulated, so without waking them a change of gravity would leave
    // them resting where they are.
    for (auto& b : bodies) {
        if (b->rb) b->rb->activate(true);
    }
}

void WorldState::layersChanged() {
    // Each object takes its new filter at the next step.
    for (auto& b : bodies)
        b->seenLayer = -1;
    for (auto& c : colliders)
        c->seenLayer = -1;
}

// User pointers are stored as RecordBase*, so they are read back as that type and cast further by
// kind. The child index matters only for bodies; the result is null for an object without a record
// or a body without solids.
ColliderRecord* WorldState::colliderOf(const btCollisionObject* o, int childIndex) const {
    const auto* base = o ? static_cast<const RecordBase*>(o->getUserPointer()) : nullptr;
    if (!base) return nullptr;
    if (base->kind == RecordBase::Kind::Collider) {
        return const_cast<ColliderRecord*>(static_cast<const ColliderRecord*>(base));
    }
    return static_cast<const BodyRecord*>(base)->childAt(childIndex);
}

}  // namespace tb::detail
