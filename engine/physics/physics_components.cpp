/*
 * Ties each physics component class to a fixed string in the shared component registry. The
 * strings are written out separately from the class names, so renaming a class in C++ need not
 * change its string, while changing a string breaks scene data that uses it. A new component class
 * needs its own line.
 */
#include "engine/physics/physics_components.hpp"

#include "engine/core/reflection.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/cylinder_collider.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "engine/physics/physics_settings.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/physics/terrain_collider.hpp"

namespace tb {

void registerPhysicsComponents() {
    ComponentRegistry& r = ComponentRegistry::instance();
    r.add<RigidBody>("RigidBody");
    r.add<BoxCollider>("BoxCollider");
    r.add<SphereCollider>("SphereCollider");
    r.add<CapsuleCollider>("CapsuleCollider");
    r.add<CylinderCollider>("CylinderCollider");
    r.add<MeshCollider>("MeshCollider");
    r.add<TerrainCollider>("TerrainCollider");
    r.add<PhysicsSettings>("PhysicsSettings");
}

}  // namespace tb
