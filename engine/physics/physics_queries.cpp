// Ray casts and overlap tests of PhysicsWorld.
#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "engine/core/scene_object.hpp"
#include "engine/physics/detail/world_state.hpp"
#include "engine/physics/physics_world.hpp"

namespace tb {
namespace {

using detail::ColliderRecord;
using detail::WorldState;

// Rays end here at the latest: far past any map, near enough for single precision.
constexpr float kFarthest = 1e5f;

// Used twice per query: to skip whole objects early and again on each single result, since one
// body can mix wanted and unwanted colliders.
bool wanted(const ColliderRecord& c, LayerMask mask, bool includeTriggers) {
    return mask.contains(c.object().layer()) && (includeTriggers || !c.trigger);
}

// Whether anything the library's object stands for can be wanted: the library then skips the
// exact test of objects whose every result would be dropped (a tower's own trigger and body
// under each of its sight rays).
bool anyWanted(const btBroadphaseProxy* proxy, LayerMask mask, bool includeTriggers) {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto* base = o ? static_cast<const detail::RecordBase*>(o->getUserPointer()) : nullptr;
    // An object without a record cannot be judged here, so it goes on to the exact test, where a
    // result without a collider is dropped.
    if (!base) return true;
    if (base->kind == detail::RecordBase::Kind::Collider)
        return wanted(static_cast<const ColliderRecord&>(*base), mask, includeTriggers);
    // One wanted solid is enough to test the body; hits on its other solids are sorted out in
    // addSingleResult.
    for (const ColliderRecord* solid : static_cast<const detail::BodyRecord&>(*base).solids) {
        if (wanted(*solid, mask, includeTriggers)) return true;
    }
    return false;
}

RaycastHit hitOf(const ColliderRecord& c, const Vec3& point, const Vec3& normal, float distance) {
    RaycastHit h;
    h.point = point;
    h.normal = normal;
    h.distance = distance;
    h.collider = c.collider;
    // A collider that stands alone has no body record, so the hit carries a null rigid body.
    h.rigidBody = c.body ? c.body->body : nullptr;
    h.object = &c.object();
    h.layer = c.object().layer();
    return h;
}

// Collects what a ray meets, skipping colliders it starts inside: convex shapes are asked
// whether they hold the ray's origin, and the faces of meshes and terrain count from the front
// only.
class RayCollector : public btCollisionWorld::RayResultCallback {
public:
    RayCollector(const WorldState& w, const btVector3& from, const btVector3& direction,
                 float length, LayerMask mask, bool includeTriggers, bool all)
        : world_(w),
          from_(from),
          direction_(direction),
          length_(length),
          mask_(mask),
          triggers_(includeTriggers),
          all_(all) {}

    // Layers are judged per collider, not by the library's filter.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return anyWanted(proxy, mask_, triggers_);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // For a body of several colliders the library names the child hit as the "triangle".
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRecord* c = world_.colliderOf(r.m_collisionObject, child);
        // Returning the fraction unchanged ignores the hit without shortening the ray, so a
        // rejected collider does not hide what lies behind it.
        if (!c || !wanted(*c, mask_, triggers_) || startsInside(*c)) return m_closestHitFraction;
        const btMatrix3x3& basis = r.m_collisionObject->getWorldTransform().getBasis();
        btVector3 n = r.m_hitNormalLocal;
        if (!normalInWorld) n = basis * n;
        if (c->built.concave && !fromTheFront(*c, r, basis, n)) return m_closestHitFraction;
        // The fraction runs from 0 to 1 along the ray: 0.25 of a ray 40 long is a distance of 10.
        // This holds only if length_ is the distance between the two ends given to rayTest.
        const float distance = r.m_hitFraction * length_;
        // A mesh can report several faces and a body several children; each collider keeps one
        // entry, the nearest.
        auto it = std::find_if(hits_.begin(), hits_.end(),
                               [c](const Found& f) { return f.collider == c; });
        if (it == hits_.end()) {
            hits_.push_back({c, distance, detail::toVec3(n.normalized())});
        } else if (distance < it->distance) {
            *it = {c, distance, detail::toVec3(n.normalized())};
        }
        // When all hits are wanted the ray keeps its full length. Otherwise it is cut at this hit,
        // so the library can drop anything farther. Hits found earlier but farther away stay in
        // the list until castRay trims it.
        if (all_) return m_closestHitFraction;
        m_collisionObject = r.m_collisionObject;
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }

    // Points are computed from the distance, so direction must have unit length. Hits arrive in no
    // useful order, hence the sort, which also puts the nearest first for castRay.
    std::vector<RaycastHit> hits(const Vec3& origin, const Vec3& direction) const {
        std::vector<RaycastHit> out;
        for (const Found& f : hits_)
            out.push_back(
                hitOf(*f.collider, origin + direction * f.distance, f.normal, f.distance));
        std::sort(out.begin(), out.end(),
                  [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
        return out;
    }

private:
    struct Found {
        ColliderRecord* collider;
        float distance;
        Vec3 normal;
    };

    // The library reports the face's normal turned towards the ray's origin, whichever side that
    // is; the true front comes from the terrain's up (all its faces look up) or the mesh.
    bool fromTheFront(const ColliderRecord& c, const btCollisionWorld::LocalRayResult& r,
                      const btMatrix3x3& basis, const btVector3& seenNormal) const {
        // Column 1 is the terrain's own up axis in world space. As the reported normal leans
        // towards the ray's origin, it agrees with up only when the ray comes from above.
        if (c.built.heights) return seenNormal.dot(basis.getColumn(1)) > 0;
        if (!r.m_localShapeInfo) return true;
        const btVector3 out = basis * detail::toBt(detail::outwardNormal(
                                          c.built, r.m_localShapeInfo->m_triangleIndex));
        // A front face looks against the ray: a normal of (0, 1, 0) and a ray going (0, -1, 0)
        // give -1, so it counts; from below the product is 1 and the face is skipped.
        return out.dot(direction_) < 0;
    }

    // The answer is kept per collider, because the distance test is costly and one collider can
    // report many hits. Shapes that are not convex give false and rely on fromTheFront instead.
    bool startsInside(const ColliderRecord& c) {
        for (const auto& [seen, inside] : inside_)
            if (seen == &c) return inside;
        bool inside = false;
        if (const btCollisionShape* shape = c.built.shape.get(); shape && shape->isConvex()) {
            btGjkEpaSolver2::sResults result;
            // The origin is tested as a sphere of radius 0. A negative distance means inside; an
            // origin exactly on the surface does not count as inside.
            inside =
                btGjkEpaSolver2::SignedDistance(from_, 0, static_cast<const btConvexShape*>(shape),
                                                world_.colliderTransform(c), result) < 0;
        }
        inside_.emplace_back(&c, inside);
        return inside;
    }

    const WorldState& world_;
    btVector3 from_;
    btVector3 direction_;
    float length_;
    LayerMask mask_;
    bool triggers_;
    bool all_;
    std::vector<Found> hits_;
    // Holds for one origin only, so a collector must not be reused for another ray.
    std::vector<std::pair<const ColliderRecord*, bool>> inside_;
};

std::vector<RaycastHit> castRay(WorldState& w, const Vec3& origin, const Vec3& direction,
                                float maxDistance, LayerMask mask, bool includeTriggers, bool all) {
    const float length = glm::length(direction);
    // The negated comparisons also turn away NaN, which a plain "less than or equal" would let
    // through. Such a ray simply hits nothing.
    if (!(length > 1e-12f) || !std::isfinite(length) || !(maxDistance > 0)) return {};
    // Pending changes go in first, so the ray meets the world as it now stands registered, without
    // waiting for a step.
    w.flush();
    const Vec3 unit = direction / length;
    // An infinite maxDistance thus becomes 100000, which keeps the end point finite.
    const float reach = std::min(maxDistance, kFarthest);
    const btVector3 from = detail::toBt(origin), to = detail::toBt(origin + unit * reach);
    RayCollector collector(w, from, detail::toBt(unit), reach, mask, includeTriggers, all);
    w.world.rayTest(from, to, collector);
    std::vector<RaycastHit> hits = collector.hits(origin, unit);
    // The list is sorted by now, so cutting it to one keeps the nearest hit.
    if (!all && hits.size() > 1) hits.resize(1);
    return hits;
}

// Gathers the colliders that touch a probe shape, each once, however many contact points the
// library reports.
class OverlapCollector : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCollector(const WorldState& w, const btCollisionObject& probe, LayerMask mask,
                     bool includeTriggers)
        : world_(w), probe_(probe), mask_(mask), triggers_(includeTriggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return anyWanted(proxy, mask_, triggers_);
    }

    btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
        // The library also reports pairs that are close but still apart; those have a positive
        // distance. Exact touching, at 0, counts as overlap.
        if (p.getDistance() > 0) return 0;
        // The probe can come as either side of the pair, so the other object and its child index
        // are picked to match.
        const bool probeIsA = a->getCollisionObject() == &probe_;
        ColliderRecord* c =
            world_.colliderOf((probeIsA ? b : a)->getCollisionObject(), probeIsA ? indexB : indexA);
        if (c && wanted(*c, mask_, triggers_) &&
            std::find(found.begin(), found.end(), c) == found.end())
            found.push_back(c);
        return 0;
    }

    std::vector<ColliderRecord*> found;

private:
    const WorldState& world_;
    const btCollisionObject& probe_;
    LayerMask mask_;
    bool triggers_;
};

std::vector<Collider*> overlap(WorldState& w, btCollisionShape& shape, const btTransform& at,
                               LayerMask mask, bool includeTriggers) {
    w.flush();
    // The probe is never added to the world; contactTest only compares it with what is there, so
    // nothing has to be removed afterwards.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(at);
    OverlapCollector collector(w, probe, mask, includeTriggers);
    w.world.contactTest(&probe, collector);
    // Sorting by id makes the result independent of the order in which the library visits its
    // pairs.
    std::sort(collector.found.begin(), collector.found.end(),
              [](const ColliderRecord* a, const ColliderRecord* b) { return a->id < b->id; });
    std::vector<Collider*> out;
    for (const ColliderRecord* c : collector.found)
        out.push_back(c->collider);
    return out;
}

}  // namespace

void PhysicsWorld::takeInChanges() {
    state_->flush();
}

std::optional<RaycastHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction,
                                                float maxDistance, LayerMask mask,
                                                bool includeTriggers) {
    std::vector<RaycastHit> hits =
        castRay(*state_, origin, direction, maxDistance, mask, includeTriggers, false);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction,
                                                 float maxDistance, LayerMask mask,
                                                 bool includeTriggers) {
    return castRay(*state_, origin, direction, maxDistance, mask, includeTriggers, true);
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const Vec3& center, float radius, LayerMask mask,
                                                   bool includeTriggers) {
    // Written this way round, the test rejects NaN along with zero and negative sizes.
    if (!(radius > 0)) return {};
    btSphereShape sphere(radius);
    return overlap(*state_, sphere, btTransform(btQuaternion::getIdentity(), detail::toBt(center)),
                   mask, includeTriggers);
}

std::vector<Collider*> PhysicsWorld::overlapBox(const Vec3& center, const Vec3& halfExtents,
                                                const Quat& rotation, LayerMask mask,
                                                bool includeTriggers) {
    if (!(halfExtents.x > 0 && halfExtents.y > 0 && halfExtents.z > 0)) return {};
    btBoxShape box(detail::toBt(halfExtents));
    // The margin stays at or below half the thinnest half extent, so a core is left inside even a
    // very flat box: half extents of 1 give 0.02, while a smallest one of 0.01 gives 0.005.
    box.setMargin(std::min({0.04f, halfExtents.x, halfExtents.y, halfExtents.z}) * 0.5f);
    return overlap(*state_, box, btTransform(detail::toBt(rotation), detail::toBt(center)), mask,
                   includeTriggers);
}

}  // namespace tb
