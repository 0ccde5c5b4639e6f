#pragma once
// Registers every physics component class with the component registry, under the names the
// scene data uses: RigidBody, BoxCollider, SphereCollider, CapsuleCollider, CylinderCollider,
// MeshCollider, TerrainCollider and PhysicsSettings.

namespace tb {

void registerPhysicsComponents();

}  // namespace tb
