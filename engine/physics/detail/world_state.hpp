#pragma once
// The physics world behind PhysicsWorld: the library's world and one record per body and per
// collider in it. Private to engine/physics.
//
// Records join when their component is enabled and wait, unplaced, until the next flush (the
// start of a step, or a query) puts them into the library's world: bodies first, each adopting
// the colliders below it, then the remaining colliders, each on its nearest body or standalone.
// A record leaves at once when its component is disabled.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/ref.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/detail/body_math.hpp"
#include "engine/physics/detail/bullet_math.hpp"
#include "engine/physics/detail/contact_tracker.hpp"
#include "engine/physics/detail/shape_factory.hpp"
#include "engine/physics/detail/static_pair_dispatcher.hpp"
#include "engine/physics/rigid_body.hpp"

namespace tb::detail {

// Kept in each library object's user pointer, so contacts and hits lead back to their record.
struct RecordBase {
    enum class Kind { Body, Collider };
    explicit RecordBase(Kind k, std::uint64_t i) : kind(k), id(i) {}
    Kind kind;
    std::uint64_t id;  // join order; contacts and query results are ordered by it
};

struct BodyRecord;

struct ColliderRecord : RecordBase {
    ColliderRecord(Collider& c, std::uint64_t id)
        : RecordBase(Kind::Collider, id), collider(&c), alive(c) {}

    Collider* collider;
    Ref<Collider> alive;
    BodyRecord* body = nullptr;  // the body it moves with, if any
    bool placed = false;
    bool trigger = false;  // as placed
    bool shapeDirty = true;
    BuiltShape built;
    // Static colliders and every trigger have an object of their own; a body's solid colliders
    // are children of its shape.
    std::unique_ptr<btCollisionObject> standalone;
    Pose inBody;  // solid colliders: placement in the body's object space
    std::uint64_t seenVersion = 0;
    Vec3 seenScale{1.0f};
    int seenLayer = -1;

    static ColliderRecord* of(const Collider& c) { return c.record_.get(); }
    SceneObject& object() const { return collider->object(); }
    // The object whose components hear about this collider's contacts besides its own.
    SceneObject* bodyObject() const;
    // Whether a contact or event that named this record (by id) may still be delivered.
    static bool live(const Ref<Collider>& c, std::uint64_t id) {
        return c && c->record_.get() && c->record_->id == id;
    }
};

struct BodyRecord : RecordBase {
    BodyRecord(RigidBody& b, std::uint64_t id) : RecordBase(Kind::Body, id), body(&b), alive(b) {}

    RigidBody* body;
    Ref<RigidBody> alive;
    bool placed = false;
    bool rebuild = true;  // shape or settings changed since the last flush
    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btCompoundShape> compound;
    bool direct = false;                  // the one collider's shape is the body's shape
    std::vector<ColliderRecord*> solids;  // compound children, in order
    std::vector<ColliderRecord*> triggers;
    Vec3 com{0.0f};  // centre of mass in the object's space
    bool wasKinematic = false;
    int seenLayer = -1;
    // Poses of the object after the last two steps, for drawing between them.
    Pose previous, current;
    std::uint64_t writtenVersion = 0;
    bool moved = false;  // moved by a move call since the last step
    // Taken just before a step.
    bool activeBefore = false;
    Vec3 velocityBefore{0.0f};
    btVector3 originBefore{0, 0, 0};

    SceneObject& object() const { return body->object(); }
    bool inWorld() const { return rb && rb->getBroadphaseHandle() != nullptr; }
    bool kinematic() const { return body->isKinematic(); }
    // The library's pose of the centre of mass for an object pose, and back.
    btTransform massFrame(const Pose& objectPose) const {
        return (objectPose * Pose{com, Quat(1, 0, 0, 0)}).toBt();
    }
    Pose objectPose() const {
        return Pose::of(rb->getWorldTransform()) * Pose{-com, Quat(1, 0, 0, 0)};
    }
    ColliderRecord* childAt(int index) const;
};

// Which layers meet. Rows are symmetric: a meets b only when both authored masks agree.
class LayerMatrix {
public:
    LayerMatrix() {
        authored_.fill(~0u);
        rows_.fill(~0u);
    }
    void set(std::span<const LayerMask> masks);
    void set(int a, int b, bool collide);
    bool collide(int a, int b) const { return (rows_[a] >> b) & 1u; }
    std::uint32_t row(int layer) const { return rows_[layer]; }

private:
    void refresh();
    std::array<std::uint32_t, 32> authored_;
    std::array<std::uint32_t, 32> rows_;
};

// Pairs the broadphase keeps: layers that meet, at least one side moving or a trigger, and
// never two parts of one owner (user index 2: the object id of the body or the static collider).
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

struct WorldState {
    WorldState();
    ~WorldState();

    // From the components.
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void colliderChanged(Collider& c);
    void addBody(RigidBody& b);
    void removeBody(RigidBody& b);
    void bodyChanged(RigidBody& b);

    // Puts waiting records into the library's world and rebuilds changed bodies.
    void flush();
    void setGravity(const Vec3& g);
    void layersChanged();

    // One fixed step, in the order the header of physics_world.hpp gives.
    void step(float seconds);

    ColliderRecord* colliderOf(const btCollisionObject* o, int childIndex) const;
    btTransform colliderTransform(const ColliderRecord& r) const;

    btDefaultCollisionConfiguration configuration;
    StaticPairDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter;
    LayerMatrix layers;
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    ContactTracker contacts;

    std::vector<std::unique_ptr<BodyRecord>> bodies;         // join order
    std::vector<std::unique_ptr<ColliderRecord>> colliders;  // join order
    std::vector<BodyRecord*> unplacedBodies;
    std::vector<ColliderRecord*> unplacedColliders;
    bool bodiesToRebuild = false;
    std::uint64_t nextId = 1;

private:
    void placeBody(BodyRecord& b);
    void adopt(BodyRecord& b, SceneObject& o, bool isBodyObject);
    BodyRecord* nearestBody(const ColliderRecord& r) const;
    void placeCollider(ColliderRecord& r, BodyRecord* body);
    void unplace(ColliderRecord& r);
    void buildColliderShape(ColliderRecord& r);
    void addStandalone(ColliderRecord& r);
    void rebuildBody(BodyRecord& b);
    void configureBody(BodyRecord& b);
    void addToWorld(btCollisionObject& o, int layer);
    void removeFromWorld(btCollisionObject& o);

    // What game code changed since the last step, taken in before the next.
    void takeTransforms();
    void followSolids(BodyRecord& b, std::vector<ColliderRecord*>& reparented);
    void rebuildChangedShapes(BodyRecord& b);
    void followLayer(BodyRecord& b);
    void takeMovedBody(BodyRecord& b);
    void startBodyStep(BodyRecord& b);
    void followStandalone(ColliderRecord& c, std::vector<ColliderRecord*>& reparented);
    // Colliders whose parent changed join the world again under their new body.
    void placeAgain(const std::vector<ColliderRecord*>& reparented);
    void applyForces(BodyRecord& b);
    void writeBack();
    void sweepTriggers();
    void collectContacts();
    void deliverContacts();
    void deliverExitsOf(ColliderRecord& leaving);
};

}  // namespace tb::detail
