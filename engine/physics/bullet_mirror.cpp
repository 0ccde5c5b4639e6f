/*
 * Keeps a Bullet world in step with the engine's scene, one way: scene state goes into Bullet and
 * no result is written back. Each follow call sorts the active colliders into those that move with
 * a rigid body and those that stand alone, then builds, updates or removes their Bullet
 * counterparts. A hash of the build inputs tells a rebuild from a mere change of pose. Objects
 * moved by follow are queued, and step refreshes their bounds before it simulates, so follow
 * belongs before step.
 */
#include "engine/physics/bullet_mirror.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/physics/detail/body_math.hpp"
#include "engine/physics/detail/mirror_world.hpp"

namespace tb::bench {
namespace {

using detail::dampingOf;
using detail::kMovesFlag;
using detail::kTriggerFlag;
using detail::materialRoot;
using detail::Pose;
using detail::poseOf;
using detail::samePose;
using detail::setBodyGravity;
using detail::setMotionFactors;
using detail::toBt;

// Used for both the linear and the angular speed below which Bullet may let a body fall asleep.
constexpr float kSleepThreshold = 0.2f;

// What, when it changes, makes a body or collider be built again.
class Signature {
public:
    // Hashes the raw bytes of a value. A type with padding could hash differently for equal
    // values, so structs are fed field by field, as followBody does with Constraints.
    template <class T>
    Signature& add(const T& value) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes)
            hash_ = (hash_ ^ b) * 1099511628211ull;
        return *this;
    }
    Signature& add(const Vec3& v) { return add(v.x).add(v.y).add(v.z); }
    // Meshes and heightfields count by address, so assigning another one changes the hash. The
    // collider's pose is left out, because a move alone is handled without a rebuild.
    Signature& addCollider(const Collider& c) {
        const ColliderShape s = c.shape();
        return add(&c)
            .add(s.kind)
            .add(s.size)
            .add(s.radius)
            .add(s.height)
            .add(s.axis)
            .add(s.mesh.get())
            .add(s.heightfield.get())
            .add(c.center())
            .add(c.isTrigger())
            .add(c.friction())
            .add(c.bounciness())
            .add(c.object().transform().lossyScale())
            .add(c.object().layer());
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 1469598103934665603ull;
};

// The body a collider moves with: the nearest one on its object or above, as the engine finds.
RigidBody* nearestBody(const Collider& c) {
    for (const SceneObject* o = &c.object(); o; o = o->parent()) {
        // A disabled or inactive body is passed over, and the search goes on to the parents.
        if (auto* b = o->getComponent<RigidBody>(); b && b->isActiveAndEnabled()) return b;
    }
    return nullptr;
}

}  // namespace

// Gravity and the layer table are copied from the engine once, here; follow does not read them
// again.
BulletMirror::World::World(const PhysicsWorld& engine) : gravity_(toBt(engine.gravity())) {
    world_.setGravity(gravity_);
    world_.getPairCache()->setOverlapFilterCallback(&filter_);
    // Bullet now refreshes the bounds of active objects only, which is why sleeping or static ones
    // that are moved must go through movedByHand_.
    world_.setForceUpdateAllAabbs(false);
    for (int a = 0; a < 32; ++a) {
        rows_[a] = 0;
        // Bit b of row a says that the two layers collide: a layer that meets only layers 0 and 5
        // gets 1 + 32 = 33.
        for (int b = 0; b < 32; ++b)
            if (engine.layersCollide(a, b)) rows_[a] |= 1u << b;
    }
}

// Bullet's world holds plain pointers to these objects, so they are taken out before the maps free
// them.
BulletMirror::World::~World() {
    for (auto& [key, b] : bodies_)
        dropBody(b);
    for (auto& [key, s] : standalones_)
        dropStandalone(s);
}

std::size_t BulletMirror::World::colliderCount() const {
    std::size_t n = standalones_.size();
    // Counts the solids actually built, so a heightfield skipped by buildBody does not add to a
    // body's count.
    for (const auto& [key, b] : bodies_)
        n += b.solids.size();
    return n;
}

std::uint32_t BulletMirror::World::layerRow(int layer) const {
    return rows_[std::clamp(layer, 0, 31)];
}

// Works as mark and sweep: clears every seen flag, lets the follow methods set it for what the
// scene still has, then removes entries left unmarked. Raw component addresses are the map keys.
void BulletMirror::World::follow(const Scene& scene) {
    for (auto& [key, b] : bodies_)
        b.seen = false;
    for (auto& [key, s] : standalones_)
        s.seen = false;

    std::vector<RigidBody*> bodies;
    std::unordered_map<const RigidBody*, std::vector<Collider*>> solids;
    std::vector<Collider*> loose;
    for (SceneObject* o : scene.ordered()) {
        if (!o->activeInHierarchy()) continue;
        for (const auto& c : o->components()) {
            if (!c->isActiveAndEnabled()) continue;
            if (auto* body = dynamic_cast<RigidBody*>(c.get())) {
                bodies.push_back(body);
                solids[body];
            } else if (auto* collider = dynamic_cast<Collider*>(c.get())) {
                RigidBody* owner = nearestBody(*collider);
                // A trigger stands alone even under a body. So does a collider with no active body
                // on its object or above it.
                if (owner && !collider->isTrigger()) {
                    solids[owner].push_back(collider);
                } else {
                    loose.push_back(collider);
                }
            }
        }
    }
    for (RigidBody* body : bodies)
        followBody(*body, solids[body]);
    for (Collider* collider : loose)
        followStandalone(*collider);

    for (auto it = bodies_.begin(); it != bodies_.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        // The Bullet objects must leave the world before erase frees them; erase then returns the
        // next valid iterator.
        dropBody(it->second);
        it = bodies_.erase(it);
    }
    for (auto it = standalones_.begin(); it != standalones_.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        dropStandalone(it->second);
        it = standalones_.erase(it);
    }
}

// The signature covers what buildBody bakes in. Pose, velocity and sleep are left out because they
// change constantly, and placeBody carries them over without a rebuild.
void BulletMirror::World::followBody(RigidBody& body, const std::vector<Collider*>& solids) {
    Signature sig;
    const Constraints k = body.constraints();
    sig.add(body.isKinematic())
        .add(body.object().layer())
        .add(body.mass())
        .add(body.drag())
        .add(body.angularDrag())
        .add(body.useGravity())
        .add(body.collisionDetection())
        .add(k.positionX)
        .add(k.positionY)
        .add(k.positionZ)
        .add(k.rotationX)
        .add(k.rotationY)
        .add(k.rotationZ)
        .add(body.centerOfMass());
    for (const Collider* c : solids)
        sig.addCollider(*c);

    Body& b = bodies_[&body];
    b.seen = true;
    // A new entry has no Bullet body yet and is built by the same path as a changed one. dropBody
    // copes with the empty entry.
    if (!b.rb || !b.component || b.signature != sig.value()) {
        dropBody(b);
        b.component = Ref<RigidBody>(body);
        b.signature = sig.value();
        buildBody(b, solids);
        return;
    }
    placeBody(b);
}

void BulletMirror::World::buildBody(Body& b, const std::vector<Collider*>& colliders) {
    RigidBody& c = *b.component;
    const SceneObject& o = c.object();
    const Pose toBody = poseOf(o).inverse();
    b.solids.clear();
    for (Collider* collider : colliders) {
        ColliderShape shape = collider->shape();
        // Terrain never moves with a body, and loose triangles move as their hull.
        if (shape.kind == ColliderShape::Kind::Heightfield) continue;
        if (shape.kind == ColliderShape::Kind::TriangleMesh)
            shape.kind = ColliderShape::Kind::ConvexHull;
        Solid s;
        s.collider = Ref<Collider>(*collider);
        s.built = detail::buildShape(shape, collider->object().transform().lossyScale(),
                                     collider->center());
        if (!s.built.shape) continue;
        // The solid's centre and rotation in the body's space: out of the collider's space into
        // the world, then back through the inverse of the body's pose.
        s.inBody = toBody * poseOf(collider->object()) * Pose{s.built.offset, Quat(1, 0, 0, 0)};
        b.solids.push_back(std::move(s));
    }
    b.com = c.centerOfMass();
    // A single shape that sits on the centre of mass without rotation can be used as it is, with
    // no compound around it. The absolute value is needed because a quaternion and its negative
    // are the same rotation.
    b.direct = b.solids.size() == 1 && glm::length(b.solids[0].inBody.position - b.com) < 1e-6f &&
               std::fabs(b.solids[0].inBody.rotation.w) > 1.0f - 1e-6f;
    btCollisionShape* shape = nullptr;
    if (b.direct) {
        shape = b.solids[0].built.shape.get();
    } else {
        // The flag gives the compound a bounding tree to search its children, used here from five
        // solids up.
        b.compound = std::make_unique<btCompoundShape>(b.solids.size() > 4);
        for (const Solid& s : b.solids) {
            // Bullet puts a body's origin at its centre of mass, so children are placed relative
            // to it: a centre at height 1 and a solid at height 3 give a child at height 2.
            b.compound->addChildShape(Pose{s.inBody.position - b.com, s.inBody.rotation}.toBt(),
                                      s.built.shape.get());
        }
        shape = b.compound.get();
    }

    const bool kinematic = c.isKinematic();
    // Bullet takes a mass of zero as immovable, so a dynamic body without a positive mass gets 1
    // instead.
    const float mass = c.mass() > 0 ? c.mass() : 1.0f;
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        shape->calculateLocalInertia(mass, inertia);
        if (inertia.length2() <= 0) inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);
    }
    btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0 : mass, nullptr, shape, inertia);
    info.m_startWorldTransform = (poseOf(o) * Pose{b.com, Quat(1, 0, 0, 0)}).toBt();
    b.rb = std::make_unique<btRigidBody>(info);
    btRigidBody& rb = *b.rb;
    if (kinematic)
        rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    rb.setDamping(dampingOf(c.drag()), dampingOf(c.angularDrag()));
    setBodyGravity(rb, c.useGravity() && !kinematic, gravity_);
    setMotionFactors(rb, c.constraints());
    float friction = 0, bounciness = 0;
    for (const Solid& s : b.solids) {
        friction += s.collider->friction();
        bounciness += s.collider->bounciness();
    }
    // A Bullet body has one friction and one bounciness, so its solids are averaged: 0.2 and 0.6
    // give 0.4 before materialRoot. Using 1 for an empty list avoids a division by zero.
    const float n = b.solids.empty() ? 1.0f : static_cast<float>(b.solids.size());
    rb.setFriction(materialRoot(b.solids.empty() ? 0.6f : friction / n));
    rb.setRestitution(materialRoot(bounciness / n));
    rb.setSleepingThresholds(kSleepThreshold, kSleepThreshold);
    if (c.collisionDetection() == CollisionDetection::Continuous && !b.solids.empty()) {
        btVector3 lo, hi;
        shape->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 half = (hi - lo) * 0.5f;
        // The thinnest half extent sets the limits for continuous collision. Half extents of 1,
        // 0.5 and 0.2 give a motion threshold of 0.2 per step and a swept sphere of radius 0.16,
        // which stays inside the shape.
        const float inner = std::min({half.x(), half.y(), half.z()});
        rb.setCcdMotionThreshold(inner);
        rb.setCcdSweptSphereRadius(0.8f * inner);
    }
    if (kinematic) {
        // A kinematic body that never sleeps has its bounds refreshed in every step, so placeBody
        // can move it without queueing it.
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        rb.setLinearVelocity(toBt(c.velocity()));
        rb.setAngularVelocity(toBt(c.angularVelocity()));
        if (c.isSleeping()) rb.forceActivationState(ISLAND_SLEEPING);
    }
    rb.setUserIndex(kinematic ? 0 : kMovesFlag);
    rb.setUserIndex2(static_cast<int>(o.id()));
    addObject(rb, o.layer(), true);
}

// Carries pose, velocity and sleep over to a body whose build inputs are unchanged.
void BulletMirror::World::placeBody(Body& b) {
    RigidBody& c = *b.component;
    btRigidBody& rb = *b.rb;
    const Pose pose = poseOf(c.object());
    if (!b.direct && b.compound) {
        // Colliders on children turn with them (a tower's gun), as the engine follows them.
        const Pose toBody = pose.inverse();
        // Index i names the same solid in b.solids and in the compound, because buildBody adds
        // both in one order. Unmoved children are skipped to save recalculating the compound's
        // bounds.
        for (std::size_t i = 0; i < b.solids.size(); ++i) {
            Solid& s = b.solids[i];
            const Pose inBody =
                toBody * poseOf(s.collider->object()) * Pose{s.built.offset, Quat(1, 0, 0, 0)};
            if (samePose(inBody, s.inBody)) continue;
            s.inBody = inBody;
            b.compound->updateChildTransform(
                static_cast<int>(i), Pose{inBody.position - b.com, inBody.rotation}.toBt(), true);
        }
    }
    const btTransform frame = (pose * Pose{b.com, Quat(1, 0, 0, 0)}).toBt();
    if (c.isKinematic()) {
        // The library gives a kinematic body the velocity of its move since the last step.
        rb.setWorldTransform(frame);
        return;
    }
    // Writes the pose only where Bullet's result differs from the engine's. The interpolated
    // transform is set too, so it does not stay behind at the old place.
    if (!samePose(Pose::of(frame), Pose::of(rb.getWorldTransform()))) {
        rb.setWorldTransform(frame);
        rb.setInterpolationWorldTransform(frame);
        movedByHand_.push_back(&rb);
    }
    rb.setLinearVelocity(toBt(c.velocity()));
    rb.setAngularVelocity(toBt(c.angularVelocity()));
    const bool sleeping = c.isSleeping();
    // The engine decides who sleeps: Bullet's state is changed only where the two disagree, so an
    // agreeing body is not woken or put to sleep again.
    if (sleeping && rb.getActivationState() != ISLAND_SLEEPING) {
        rb.forceActivationState(ISLAND_SLEEPING);
    } else if (!sleeping && !rb.isActive()) {
        rb.activate(true);
    }
}

void BulletMirror::World::step(float seconds) {
    // Sleeping and static objects get no automatic refresh, so without this the broad phase would
    // look for them at their old place.
    for (btCollisionObject* o : movedByHand_)
        world_.updateSingleAabb(o);
    movedByHand_.clear();
    // Zero substeps makes Bullet take one step of exactly this length instead of dividing time
    // into fixed slices.
    world_.stepSimulation(seconds, 0);
}

void BulletMirror::World::followStandalone(Collider& collider) {
    RigidBody* owner = nearestBody(collider);
    const SceneObject& ownerObject = owner ? owner->object() : collider.object();
    Signature sig;
    // The owner's id is part of the signature because the object stores it, so a trigger that
    // comes under another body is built again.
    sig.addCollider(collider).add(ownerObject.id());
    Standalone& s = standalones_[&collider];
    s.seen = true;
    // Uses the offset of the shape built earlier. For a new entry this pose is not used, since the
    // object is built below and placed with its own offset.
    const Pose pose = poseOf(collider.object()) * Pose{s.built.offset, Quat(1, 0, 0, 0)};
    if (s.object && s.collider && s.signature == sig.value()) {
        if (!samePose(pose, Pose::of(s.object->getWorldTransform()))) {
            s.object->setWorldTransform(pose.toBt());
            movedByHand_.push_back(s.object.get());
        }
        return;
    }
    dropStandalone(s);
    s.collider = Ref<Collider>(collider);
    s.signature = sig.value();
    s.built = detail::buildShape(collider.shape(), collider.object().transform().lossyScale(),
                                 collider.center());
    // Without a shape the entry stays without an object, so the next follow tries to build it
    // again.
    if (!s.built.shape) return;
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(s.built.shape.get());
    const bool trigger = collider.isTrigger();
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    // Overlaps are still detected, but the trigger pushes nothing.
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);
    o->setFriction(materialRoot(collider.friction()));
    o->setRestitution(materialRoot(collider.bounciness()));
    // Bullet skips a pair in which both objects are inactive. A trigger kept active is therefore
    // tested against sleeping bodies too, while plain static colliders cost nothing until
    // something active comes near.
    o->forceActivationState(trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    o->setUserIndex(trigger ? kTriggerFlag : 0);
    // A trigger under a body carries the id of that body's object, the same number buildBody
    // stores on the body itself.
    o->setUserIndex2(static_cast<int>(ownerObject.id()));
    o->setWorldTransform(
        (poseOf(collider.object()) * Pose{s.built.offset, Quat(1, 0, 0, 0)}).toBt());
    s.object = std::move(o);
    addObject(*s.object, collider.object().layer(), false);
}

void BulletMirror::World::addObject(btCollisionObject& o, int layer, bool body) {
    // Each layer is one bit, so layer 3 gives group 8. The shift is unsigned because layer 31
    // would overflow a signed 1.
    const int group = static_cast<int>(1u << std::clamp(layer, 0, 31));
    const int mask = static_cast<int>(layerRow(layer));
    if (body) {
        world_.addRigidBody(static_cast<btRigidBody*>(&o), group, mask);
    } else {
        world_.addCollisionObject(&o, group, mask);
    }
}

// Frees from the outside in: first out of the world and the queue, then the body, then the
// compound and the solids whose shapes it pointed to. Also works on an entry that was never built.
void BulletMirror::World::dropBody(Body& b) {
    if (b.rb) world_.removeRigidBody(b.rb.get());
    std::erase(movedByHand_, b.rb.get());
    b.rb.reset();
    b.compound.reset();
    b.solids.clear();
}

void BulletMirror::World::dropStandalone(Standalone& s) {
    if (s.object) world_.removeCollisionObject(s.object.get());
    // A queued pointer left behind would be used by the next step after the object is gone.
    std::erase(movedByHand_, s.object.get());
    s.object.reset();
    s.built = {};
}

BulletMirror::BulletMirror(const PhysicsWorld& engine) : world_(std::make_unique<World>(engine)) {}

// Needs the complete World, since the owning pointer deletes it here.
BulletMirror::~BulletMirror() = default;

void BulletMirror::follow(const Scene& scene) {
    world_->follow(scene);
}

void BulletMirror::step(float seconds) {
    world_->step(seconds);
}

std::size_t BulletMirror::bodyCount() const {
    return world_->bodyCount();
}

std::size_t BulletMirror::colliderCount() const {
    return world_->colliderCount();
}

}  // namespace tb::bench
