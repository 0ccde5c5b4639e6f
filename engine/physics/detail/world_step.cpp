// One fixed step of the world: take in what game code changed, advance, write back.
#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "engine/core/scene_object.hpp"
#include "engine/physics/detail/world_state.hpp"

namespace tb::detail {
namespace {

// The world inertia tensor times a vector, from the body's principal moments.
btVector3 inertiaTimes(const btRigidBody& rb, const btVector3& v) {
    // A rotation's transpose is its inverse, so v goes into the body's own axes, is scaled there
    // by each principal moment, and comes back to world axes.
    const btMatrix3x3& basis = rb.getWorldTransform().getBasis();
    const btVector3 inv = rb.getInvInertiaDiagLocal();
    btVector3 local = basis.transpose() * v;
    // The library stores inverse moments, so dividing multiplies by the moment: an inverse of 0.25
    // turns 2 into 8. An inverse of 0 marks an axis that cannot be turned; it yields 0 instead of
    // a division by zero.
    for (int i = 0; i < 3; ++i)
        local[i] = inv[i] > 0 ? local[i] / inv[i] : 0;
    return basis * local;
}

}  // namespace

// The order matters: transforms are taken in before the simulation so that it starts from what
// game code set, and sweepTriggers needs the start positions that takeTransforms recorded.
void WorldState::step(float seconds) {
    flush();
    takeTransforms();
    // With 0 as the substep limit Bullet advances once by exactly the given seconds, without
    // splitting or saving up time.
    world.stepSimulation(seconds, 0);
    writeBack();
    sweepTriggers();
    collectContacts();
    deliverContacts();
}

void WorldState::takeTransforms() {
    // Colliders moved under another body, or out from under theirs, by a change of parent.
    std::vector<ColliderRecord*> reparented;
    // For each body the start of the step is recorded last, so originBefore already includes a
    // teleport and the trigger sweep does not run along the jump. Reparented colliders are only
    // gathered in these loops and placed again after both.
    for (auto& owned : bodies) {
        BodyRecord& b = *owned;
        if (!b.inWorld()) continue;
        followSolids(b, reparented);
        if (b.rebuild) rebuildChangedShapes(b);
        followLayer(b);
        takeMovedBody(b);
        startBodyStep(b);
    }
    for (auto& owned : colliders) {
        if (owned->standalone) followStandalone(*owned, reparented);
    }
    placeAgain(reparented);
}

void WorldState::followSolids(BodyRecord& b, std::vector<ColliderRecord*>& reparented) {
    // Solid colliders on children may have been moved or scaled relative to the body.
    SceneObject& o = b.object();
    const Transform& t = o.transform();
    for (ColliderRecord* s : b.solids) {
        const Transform& st = s->object().transform();
        if (st.version() == s->seenVersion) continue;
        // Stored before the checks below, so a change is handled once, whichever branch takes it.
        s->seenVersion = st.version();
        // A collider on the body's own object is no child of it, yet still belongs to it, hence
        // the first test.
        if (&s->object() != &o && !st.isChildOf(t)) {
            reparented.push_back(s);
            continue;
        }
        // A new scale needs a new shape, and the rebuild covers the pose as well, so the compound
        // is not touched here.
        if (!sameScale(st.lossyScale(), s->seenScale)) {
            s->shapeDirty = true;
            b.rebuild = true;
            continue;
        }
        if (&s->object() == &o || b.direct) continue;
        const Pose inBody =
            poseOf(o).inverse() * poseOf(s->object()) * Pose{s->built.offset, Quat(1, 0, 0, 0)};
        // The version can change while the pose relative to the body stays the same; the compound
        // is then left alone.
        if (samePose(inBody, s->inBody)) continue;
        s->inBody = inBody;
        // The position in solids doubles as the child index in the compound, so both must keep the
        // same order.
        const auto index =
            static_cast<int>(std::find(b.solids.begin(), b.solids.end(), s) - b.solids.begin());
        // Children are placed relative to the centre of mass: a collider at x = 3 in a body whose
        // centre is at x = 1 sits at x = 2.
        b.compound->updateChildTransform(
            index, (Pose{inBody.position - b.com, inBody.rotation}).toBt(), true);
    }
}

void WorldState::rebuildChangedShapes(BodyRecord& b) {
    for (ColliderRecord* s : b.solids)
        if (s->shapeDirty) buildColliderShape(*s);
    rebuildBody(b);
}

void WorldState::followLayer(BodyRecord& b) {
    if (b.object().layer() == b.seenLayer) return;
    // Bullet takes the filter group and mask when a body is added, so a new layer means removing
    // the body and adding it again.
    world.removeRigidBody(b.rb.get());
    b.seenLayer = b.object().layer();
    // The group is one bit per layer, so layer 3 gives 8. The unsigned 1 keeps the shift valid up
    // to layer 31.
    world.addRigidBody(b.rb.get(), static_cast<int>(1u << b.seenLayer),
                       static_cast<int>(layers.row(b.seenLayer)));
}

void WorldState::takeMovedBody(BodyRecord& b) {
    SceneObject& o = b.object();
    const Transform& t = o.transform();
    // writeBack stores the version its own write produced, so a difference means that something
    // else changed the transform since.
    if (t.version() == b.writtenVersion) return;
    btRigidBody& rb = *b.rb;
    const Pose pose = poseOf(o);
    rb.setWorldTransform(b.massFrame(pose));
    // A kinematic body that was moved travels there during the step, so it keeps the start of
    // the way as its last pose and gets a velocity from the difference.
    if (!(b.moved && b.kinematic())) rb.setInterpolationWorldTransform(rb.getWorldTransform());
    // Without the moved flag this is a teleport: equal poses leave interpolation nothing to blend
    // across the jump.
    if (!b.moved) b.current = b.previous = pose;
    if (!b.kinematic()) rb.activate(true);
    world.updateSingleAabb(&rb);
    b.writtenVersion = t.version();
    for (ColliderRecord* s : b.solids)
        s->seenVersion = s->object().transform().version();
}

// The flag is cleared only after takeMovedBody has read it. Forces go in before the state is
// recorded, so a sleeper woken by a push counts as active, and velocityBefore already contains the
// impulses.
void WorldState::startBodyStep(BodyRecord& b) {
    b.moved = false;
    applyForces(b);
    const btRigidBody& rb = *b.rb;
    b.activeBefore = rb.isActive();
    b.velocityBefore = toVec3(rb.getLinearVelocity());
    b.originBefore = rb.getWorldTransform().getOrigin();
}

void WorldState::followStandalone(ColliderRecord& c, std::vector<ColliderRecord*>& reparented) {
    const Transform& t = c.object().transform();
    if (t.version() != c.seenVersion) {
        c.seenVersion = t.version();
        // A different nearest body means the collider no longer stands alone or has to be attached
        // elsewhere; scale, pose and layer are then left to the new placement.
        if (nearestBody(c) != c.body) {
            reparented.push_back(&c);
            return;
        }
        if (!sameScale(t.lossyScale(), c.seenScale)) {
            // The object leaves the world before it is destroyed, as the world keeps a plain
            // pointer to it.
            removeFromWorld(*c.standalone);
            c.standalone.reset();
            buildColliderShape(c);
            // Without a shape the collider stays out of the world, and takeTransforms passes over
            // it while standalone is empty.
            if (c.built.shape) addStandalone(c);
            return;
        }
        c.standalone->setWorldTransform(colliderTransform(c));
        world.updateSingleAabb(c.standalone.get());
    }
    if (c.object().layer() != c.seenLayer) {
        removeFromWorld(*c.standalone);
        c.seenLayer = c.object().layer();
        addToWorld(*c.standalone, c.seenLayer);
    }
}

// Queues the colliders like new ones and flushes at once, so they are in their new place before
// this step simulates.
void WorldState::placeAgain(const std::vector<ColliderRecord*>& reparented) {
    if (reparented.empty()) return;
    for (ColliderRecord* c : reparented) {
        unplace(*c);
        unplacedColliders.push_back(c);
    }
    flush();
}

void WorldState::applyForces(BodyRecord& b) {
    RigidBody::PendingForces& p = b.body->pending_;
    if (!p.any) return;
    btRigidBody& rb = *b.rb;
    if (!b.kinematic()) {
        // A sleeping body is not advanced, so it is woken before the forces go in.
        rb.activate(true);
        rb.applyCentralForce(toBt(p.force));
        rb.applyCentralImpulse(toBt(p.impulse));
        // Angular acceleration is turned into torque by the inertia: 3 about an axis with moment 2
        // adds a torque of 6.
        rb.applyTorque(toBt(p.torque) + inertiaTimes(rb, toBt(p.angularAccel)));
        rb.applyTorqueImpulse(toBt(p.torqueImpulse) +
                              inertiaTimes(rb, toBt(p.angularVelocityChange)));
    }
    // Cleared for kinematic bodies too: what was asked of them is dropped, not saved until they
    // become dynamic.
    p = {};
}

void WorldState::writeBack() {
    for (auto& owned : bodies) {
        BodyRecord& b = *owned;
        if (!b.inWorld()) continue;
        const bool interpolating = b.body->interpolate();
        // Here the object leads and the body follows, so no transform is written; only the
        // interpolation poses move on.
        if (b.kinematic()) {
            if (interpolating) {
                b.previous = b.current;
                b.current = poseOf(b.object());
            }
            continue;
        }
        // Asleep before and after means nothing moved. A body that fell asleep during this step is
        // still written once, with its final pose.
        if (!b.activeBefore && !b.rb->isActive()) {
            if (interpolating) b.previous = b.current;
            continue;
        }
        const Pose pose = b.objectPose();
        b.object().transform().setPositionAndRotation(pose.position, pose.rotation);
        // Recording the versions after the write keeps the next takeTransforms from taking the
        // engine's own change for one made by game code, on the body and on its colliders.
        b.writtenVersion = b.object().transform().version();
        for (ColliderRecord* s : b.solids)
            s->seenVersion = s->object().transform().version();
        if (interpolating) {
            b.previous = b.current;
            b.current = pose;
        }
    }
}

namespace {

// Collects the triggers a fast body's sweep passes through.
struct TriggerSweep : btCollisionWorld::ConvexResultCallback {
    TriggerSweep(const WorldState& w, const btRigidBody& b) : world(w), body(b) {}

    // Passes only triggers, and only those whose layers let them meet the body under the world's
    // usual filter.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return (o->getUserIndex() & kTriggerFlag) &&
               world.filter.needBroadphaseCollision(
                   proxy, const_cast<btBroadphaseProxy*>(body.getBroadphaseHandle()));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        if (ColliderRecord* c = world.colliderOf(r.m_hitCollisionObject, -1)) {
            if (std::find(hits.begin(), hits.end(), c) == hits.end()) hits.push_back(c);
        }
        return m_closestHitFraction;  // keep going: every trigger on the way counts
    }

    const WorldState& world;
    const btRigidBody& body;
    std::vector<ColliderRecord*> hits;
};

}  // namespace

// Catches triggers that a fast body jumps over between two steps, by sweeping a sphere from where
// it started to where it ended.
void WorldState::sweepTriggers() {
    for (auto& owned : bodies) {
        BodyRecord& b = *owned;
        if (!b.inWorld() || b.kinematic() || b.solids.empty()) continue;
        const btRigidBody& rb = *b.rb;
        const float threshold = rb.getCcdMotionThreshold();
        if (threshold <= 0) continue;
        const btVector3 to = rb.getWorldTransform().getOrigin();
        // Shorter moves are left to the ordinary overlap test. With a threshold of 0.5, a move of
        // 2 is swept and one of 0.3 is not.
        if ((to - b.originBefore).length() <= threshold) continue;
        btSphereShape sphere(rb.getCcdSweptSphereRadius());
        TriggerSweep sweep(*this, rb);
        world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), b.originBefore),
                              btTransform(btQuaternion::getIdentity(), to), sweep);
        // The body's first solid collider stands for the whole body in these touches, which is why
        // bodies without solids are skipped above.
        ColliderRecord& self = *b.solids.front();
        for (ColliderRecord* t : sweep.hits) {
            bool selfIsA = false;
            contacts.touch(self.id, *self.collider, t->id, *t->collider, true, selfIsA);
        }
    }
}

}  // namespace tb::detail
