#pragma once
// A bare physics-library world that holds the same bodies as a scene's PhysicsWorld, for
// measuring what the engine adds on top of the library. Before each of the engine's steps it is
// brought to the state the engine is about to step (bodies joined or gone, poses, velocities,
// sleep), outside the timed part, so both worlds step the very same situation: the same pairs,
// the same islands, the same contacts.
//
// The shapes are built by the engine's own shape factory, the pairs kept by its pair filter and
// worked out by its dispatcher, and drag, materials and poses converted by its own helpers, so
// both worlds hold identical shapes and do the same collision work; bodies and layers are set up
// as the engine's header comments promise, the way a game written straight on the library would.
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

namespace tb::bench {

class BulletMirror {
public:
    // Gravity and the layer matrix come from the engine's world.
    explicit BulletMirror(const PhysicsWorld& engine);
    ~BulletMirror();
    BulletMirror(const BulletMirror&) = delete;
    BulletMirror& operator=(const BulletMirror&) = delete;

    // Takes in the scene's bodies and colliders as they stand before the engine's next step.
    void follow(const Scene& scene);
    // One step of the library's world, as the engine steps its own. Telling the library about
    // objects the game moved by hand belongs to the step, as it does in the engine's.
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
