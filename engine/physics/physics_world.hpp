#pragma once
// The scene's physics: add one to a scene before its objects are made,
//     scene.addSystem(std::make_unique<PhysicsWorld>());
// and find it from a component with scene().system<PhysicsWorld>().
//
// Each fixed step (after the components' physics ticks): new bodies and colliders join, moved
// transforms and changed layers are taken in, queued forces are applied, the world advances
// 0.02 s, dynamic bodies' transforms are written back, and contacts are reported.
//
// Contacts. After each step, every pair of touching colliders reports enter (first step),
// stay (each later step, also while bodies sleep) and exit. A pair with a trigger calls
// triggerEnter/Stay/Exit(other collider), any other pair collisionEnter/Stay/Exit(Collision).
// Calls go to every active, enabled component of the collider's object and, when the collider
// sits on a child of its body, of the body's object. Triggers report static, kinematic and
// dynamic colliders alike, and colliders already inside when the trigger (or they) appear.
// Solid pairs report when at least one side is a dynamic body. Colliders of one object, or of
// one body, never pair with each other. When a collider leaves the world (disabled, deactivated,
// removed) its partners get their exit at once. Hooks may remove or deactivate objects: calls are
// collected first and each is checked again just before it is made.
//
// Layers. A pair collides only if the layer matrix lets its two layers meet (all do by default).
// A body's solid colliders meet others on the layer of the body's object; triggers and static
// colliders on their own object's layer. A layer change counts from the next step.
//
// Queries see colliders as the last step left them, plus those that joined since; inactive
// colliders are never found.
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/scene_system.hpp"
#include "engine/physics/physics_types.hpp"

namespace tb {

class Scene;
namespace detail {
struct WorldState;
}

class PhysicsWorld : public SceneSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec3 gravity() const;
    void setGravity(const Vec3& gravity);

    // The layer matrix. Masks are indexed by layer: masks[a] holds the layers that a meets.
    // Two layers meet only if each one's mask holds the other; layers past the list meet all.
    bool layersCollide(int a, int b) const;
    void setLayersCollide(int a, int b, bool collide);
    void setLayerCollisionMasks(std::span<const LayerMask> masks);

    // Takes in the scene's changes since the last step (objects moved by hand, colliders joined
    // or gone), as every query does before it looks. Where one could have asked, this keeps the
    // library's world in the very state the query would have left it.
    void takeInChanges();

    // The first collider along the ray. The direction need not be unit length; a zero direction
    // finds nothing. Colliders the ray starts inside are passed through. Triggers count only
    // when asked for.
    std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction,
                                      float maxDistance = kUnlimitedDistance,
                                      LayerMask mask = kAllLayers, bool includeTriggers = false);
    // Every collider along the ray, nearest first, once each.
    std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction,
                                       float maxDistance = kUnlimitedDistance,
                                       LayerMask mask = kAllLayers, bool includeTriggers = false);
    // Colliders overlapping a sphere or a box, in the order they joined the world.
    std::vector<Collider*> overlapSphere(const Vec3& center, float radius,
                                         LayerMask mask = kAllLayers, bool includeTriggers = false);
    std::vector<Collider*> overlapBox(const Vec3& center, const Vec3& halfExtents,
                                      const Quat& rotation = Quat(1, 0, 0, 0),
                                      LayerMask mask = kAllLayers, bool includeTriggers = false);

    // For drawing: the object's world matrix with its body's interpolation applied (see
    // RigidBody::interpolatedWorldMatrix), at the interpolation of the frame that just ended.
    Mat4 renderMatrix(const SceneObject& object) const;
    float interpolation() const { return alpha_; }

    void physicsStep(Scene& scene, float step) override;
    void frameEnd(Scene& scene, float alpha) override;

private:
    friend class Collider;
    friend class RigidBody;

    // The world state of a scene's physics world, or null when the scene has none.
    static detail::WorldState* stateOf(const Scene& scene);

    std::unique_ptr<detail::WorldState> state_;
    float alpha_ = 0;
};

}  // namespace tb
