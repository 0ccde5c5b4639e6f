#pragma once
// The bench mirror's own world (see engine/physics/bullet_mirror.hpp): the library's world and
// the copies of the scene's bodies and colliders it holds.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/ref.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/detail/bullet_math.hpp"
#include "engine/physics/detail/shape_factory.hpp"
#include "engine/physics/detail/static_pair_dispatcher.hpp"
#include "engine/physics/detail/world_state.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"

#include "engine/physics/bullet_mirror.hpp"

namespace tb::bench {

class BulletMirror::World {
public:
    explicit World(const PhysicsWorld& engine);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    void follow(const Scene& scene);
    void step(float seconds);

    std::size_t bodyCount() const { return bodies_.size(); }
    std::size_t colliderCount() const;

private:
    struct Solid {
        Ref<Collider> collider;
        detail::BuiltShape built;
        detail::Pose inBody;  // in the body's object space, shape offset applied
    };
    struct Body {
        Ref<RigidBody> component;
        std::uint64_t signature = 0;
        std::vector<Solid> solids;
        std::unique_ptr<btCompoundShape> compound;
        std::unique_ptr<btRigidBody> rb;
        Vec3 com{0.0f};
        bool direct = false;
        bool seen = false;
    };
    struct Standalone {
        Ref<Collider> collider;
        std::uint64_t signature = 0;
        detail::BuiltShape built;
        std::unique_ptr<btCollisionObject> object;
        bool seen = false;
    };
    void followBody(RigidBody& body, const std::vector<Collider*>& solids);
    void followStandalone(Collider& collider);
    void buildBody(Body& b, const std::vector<Collider*>& solids);
    void placeBody(Body& b);
    void dropBody(Body& b);
    void dropStandalone(Standalone& s);
    void addObject(btCollisionObject& o, int layer, bool body);
    std::uint32_t layerRow(int layer) const;

    btDefaultCollisionConfiguration configuration_;
    // The engine's own dispatcher: it asks the library for less work (pairs of unmoved colliders
    // no body carries), and the mirror has to ask for the same work to measure the overhead.
    detail::StaticPairDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
    detail::PairFilter filter_;
    btVector3 gravity_;
    std::uint32_t rows_[32];
    std::vector<btCollisionObject*> movedByHand_;
    std::unordered_map<const RigidBody*, Body> bodies_;
    std::unordered_map<const Collider*, Standalone> standalones_;
};

}  // namespace tb::bench
