// Contacts after each step: read from the library's manifolds, compared with the last step, and
// delivered to the components of both sides.
#include "engine/core/scene_object.hpp"
#include "engine/physics/detail/world_state.hpp"

namespace tb::detail {
namespace {

// A solid contact counts while the surfaces are this close, so a body resting on the ground
// stays in contact through the solver's small corrections.
constexpr float kTouchDistance = 0.005f;

// Uses the velocity taken before the step, so a hit reports the speed of approach and not what the
// solver left of it. A collider without a body counts as standing still.
Vec3 velocityOf(const ColliderRecord& r) {
    return r.body ? r.body->velocityBefore : Vec3(0.0f);
}

// A null `collision` marks a trigger pair and selects the trigger hooks, which get only the other
// collider.
void callHook(Component& c, ContactPhase phase, Collider& other, const Collision* collision) {
    if (collision) {
        switch (phase) {
            case ContactPhase::Enter:
                c.collisionEnter(*collision);
                break;
            case ContactPhase::Stay:
                c.collisionStay(*collision);
                break;
            case ContactPhase::Exit:
                c.collisionExit(*collision);
                break;
        }
        return;
    }
    switch (phase) {
        case ContactPhase::Enter:
            c.triggerEnter(other);
            break;
        case ContactPhase::Stay:
            c.triggerStay(other);
            break;
        case ContactPhase::Exit:
            c.triggerExit(other);
            break;
    }
}

// One side of a pair: every active, enabled component of the collider's object and of its
// body's object, each call made only while both colliders are still in the world.
void deliverSide(const Ref<Collider>& self, std::uint64_t selfId, const Ref<Collider>& other,
                 std::uint64_t otherId, ContactPhase phase, const Collision* collision) {
    if (!ColliderRecord::live(self, selfId) || !ColliderRecord::live(other, otherId)) return;
    SceneObject* own = &self->object();
    SceneObject* bodyObject = ColliderRecord::of(*self)->bodyObject();
    // The collider's own object hears first. When that object also carries the body, the second
    // entry is null, so its components are not called twice.
    for (SceneObject* o : {own, bodyObject == own ? nullptr : bodyObject}) {
        if (!o) continue;
        // Hooks run game code that may add components, switch objects off or take a collider out,
        // so the size, both links and the active state are read again before each call.
        for (std::size_t i = 0; i < o->components().size(); ++i) {
            if (!ColliderRecord::live(self, selfId) || !ColliderRecord::live(other, otherId))
                return;
            if (!o->activeInHierarchy()) break;
            Component& c = *o->components()[i];
            if (c.isActiveAndEnabled()) callHook(c, phase, *other, collision);
        }
    }
}

// Fills in only who met whom. Impulse, relative velocity and contact points are left for the
// caller to set, and both refs must be live because they are dereferenced here.
Collision collisionFor(const Ref<Collider>& self, const Ref<Collider>& other) {
    Collision c;
    c.collider = other.get();
    c.thisCollider = self.get();
    c.object = &other->object();
    if (ColliderRecord* r = ColliderRecord::of(*other); r && r->body) c.rigidBody = r->body->body;
    return c;
}

}  // namespace

// Walks every manifold the dispatcher holds. Pairs it skipped this step still have theirs, so a
// trigger resting on terrain is touched again here and does not look as if it had ended.
void WorldState::collectContacts() {
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
        // The points of one manifold nearly always belong to one pair of colliders.
        const ColliderRecord *lastX = nullptr, *lastY = nullptr;
        std::uint32_t index = 0;
        bool xIsA = false;
        for (int j = 0; j < manifold.getNumContacts(); ++j) {
            const btManifoldPoint& p = manifold.getContactPoint(j);
            ColliderRecord* x = colliderOf(manifold.getBody0(), p.m_index0);
            ColliderRecord* y = colliderOf(manifold.getBody1(), p.m_index1);
            // An object without a record, or a body without solid colliders, leads to no collider,
            // and such points are dropped.
            if (!x || !y || x == y) continue;
            // At a distance of 0.003 a solid pair counts as touching but a trigger pair does not;
            // at -0.001 both do.
            const bool trigger = x->trigger || y->trigger;
            // A trigger counts only real overlap: bounding boxes and near misses do not.
            if (trigger ? p.getDistance() >= 0 : p.getDistance() > kTouchDistance) continue;
            if (x != lastX || y != lastY) {
                // The tracker reports through xIsA which collider it keeps as side a; normals,
                // impulse and velocity below are all turned to that side.
                index = contacts.touch(x->id, *x->collider, y->id, *y->collider, trigger, xIsA);
                lastX = x;
                lastY = y;
            }
            if (trigger) continue;
            ContactPair& pair = contacts.pair(index);
            // The library's normal points from y's surface towards x.
            const Vec3 normalToX = toVec3(p.m_normalWorldOnB);
            const Vec3 normalToA = xIsA ? normalToX : -normalToX;
            ContactPoint point;
            point.point =
                0.5f * (toVec3(p.getPositionWorldOnA()) + toVec3(p.getPositionWorldOnB()));
            point.normal = normalToA;
            point.separation = p.getDistance();
            point.thisCollider = (xIsA ? x : y)->collider;
            point.otherCollider = (xIsA ? y : x)->collider;
            contacts.addPoint(index, point);
            // Sums the normal impulses over the pair's points, friction left out: two points with
            // 2 and 3 along the same normal give 5.
            pair.impulse += normalToA * p.getAppliedImpulse();
            const ColliderRecord& a = xIsA ? *x : *y;
            const ColliderRecord& b = xIsA ? *y : *x;
            pair.relativeVelocity = velocityOf(a) - velocityOf(b);
        }
    }
}

void WorldState::deliverContacts() {
    for (const ContactEvent& e : contacts.finishStep()) {
        const ContactPair& p = e.pair;
        if (p.trigger) {
            deliverSide(p.a, p.idA, p.b, p.idB, e.phase, nullptr);
            deliverSide(p.b, p.idB, p.a, p.idA, e.phase, nullptr);
            continue;
        }
        // Checked before building the Collision, which dereferences both refs: a hook called for
        // an earlier event may have removed either collider.
        if (ColliderRecord::live(p.a, p.idA) && ColliderRecord::live(p.b, p.idB)) {
            Collision seenByA = collisionFor(p.a, p.b);
            seenByA.relativeVelocity = p.relativeVelocity;
            seenByA.impulse = p.impulse;
            seenByA.contacts = contacts.points(p, true);
            deliverSide(p.a, p.idA, p.b, p.idB, e.phase, &seenByA);
        }
        // Checked again because a's hooks have just run. Side b sees the same contact from the
        // other end: an impulse of (0, 5, 0) for a reads (0, -5, 0) for b.
        if (ColliderRecord::live(p.a, p.idA) && ColliderRecord::live(p.b, p.idB)) {
            Collision seenByB = collisionFor(p.b, p.a);
            seenByB.relativeVelocity = -p.relativeVelocity;
            seenByB.impulse = -p.impulse;
            seenByB.contacts = contacts.points(p, false);
            deliverSide(p.b, p.idB, p.a, p.idA, e.phase, &seenByB);
        }
    }
}

// Ends the contacts of a collider that is leaving or changing kind, and tells only the other side.
// It has to run while the record is still linked to its component, because deliverSide drops an
// event when either link is gone.
void WorldState::deliverExitsOf(ColliderRecord& leaving) {
    const Ref<Collider> self = leaving.alive;
    for (const ContactPair& p : contacts.forget(leaving.id)) {
        const bool leavingIsA = p.idA == leaving.id;
        const Ref<Collider>& other = leavingIsA ? p.b : p.a;
        const std::uint64_t otherId = leavingIsA ? p.idB : p.idA;
        if (!ColliderRecord::live(other, otherId)) continue;
        if (p.trigger) {
            deliverSide(other, otherId, self, leaving.id, ContactPhase::Exit, nullptr);
        } else {
            const Collision c = collisionFor(other, self);
            deliverSide(other, otherId, self, leaving.id, ContactPhase::Exit, &c);
        }
    }
}

}  // namespace tb::detail
