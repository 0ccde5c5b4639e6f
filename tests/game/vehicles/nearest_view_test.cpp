// The shipped camera rig zoomed all the way in. Past the first camera point the camera goes to
// the rig's second child and stays there at the two settings below it, so that child is the
// nearest view of every tank: it must stand clear of the tank's own parts by more than the
// camera's near plane (or the tank is cut open on screen) and keep the gun's muzzle in view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/generated/mesh_data.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/flow/userdata.hpp"
#include "game/vehicles/CameraScript.hpp"
#include "game/vehicles/TankScript.hpp"
#include "tests/game/support/controls_fixtures.hpp"

namespace game::testing {
namespace {

// Distance from `p` to the box [lo, hi]; 0 inside it.
float distanceToBox(const tb::Vec3& p, const tb::Vec3& lo, const tb::Vec3& hi) {
    return glm::length(glm::max(glm::max(lo - p, p - hi), tb::Vec3(0.0f)));
}

// The nearest distance from `p` to a drawn part of `tank`, each part taken as the world box
// around its mesh.
float clearance(tb::AssetCache& assets, tb::SceneObject& tank, const tb::Vec3& p) {
    float nearest = INFINITY;
    const auto visit = [&](auto& self, tb::SceneObject& o) -> void {
        if (!o.activeInHierarchy()) return;
        if (const auto* renderer = o.getComponent<tb::MeshRenderer>()) {
            const auto mesh = assets.get<tb::MeshData>(renderer->mesh);
            tb::Vec3 lo(INFINITY), hi(-INFINITY);
            for (int corner = 0; corner < 8; ++corner) {
                const tb::Vec3 local((corner & 1) ? mesh->bounds.max.x : mesh->bounds.min.x,
                                     (corner & 2) ? mesh->bounds.max.y : mesh->bounds.min.y,
                                     (corner & 4) ? mesh->bounds.max.z : mesh->bounds.min.z);
                const tb::Vec3 world = o.transform().transformPoint(local);
                lo = glm::min(lo, world);
                hi = glm::max(hi, world);
            }
            nearest = std::min(nearest, distanceToBox(p, lo, hi));
        }
        for (std::size_t i = 0; i < o.childCount(); ++i)
            self(self, o.child(i));
    };
    visit(visit, tank);
    return nearest;
}

TEST(NearestView, EachShippedTankIsSeenFromClearOfItWithItsMuzzleInView) {
    ControlsWorld world;
    world.loadGameScene();
    world.idle(1);
    CameraScript& rig = world.component<CameraScript>("CameraRig");
    tb::SceneObject& camera = rig.object().child(0);
    const tb::Camera& lens = *camera.getComponent<tb::Camera>();
    const float halfHeight = std::tan(glm::radians(lens.fieldOfView / 2));
    userdata& profile = world.component<userdata>("Profile");
    ASSERT_EQ(profile.Tanks.size(), 3u);
    for (const tb::Ref<tb::SceneObject>& tankRef : profile.Tanks) {
        tb::SceneObject& tank = *tankRef;
        SCOPED_TRACE(tank.name());
        for (const tb::Ref<tb::SceneObject>& other : profile.Tanks)
            other->setActive(other.get() == &tank);
        tank.getComponent<tb::RigidBody>()->setKinematic(true);
        tank.transform().setPosition({0, 50, 0});
        rig.RunTank = tank;
        rig.SetReloaded();
        world.idle(3);
        ASSERT_TRUE(rig.pointCreated);
        for (int zoom = 2; zoom >= 0; --zoom) {
            SCOPED_TRACE(zoom);
            rig.SetLimit = zoom + 1;
            rig.ZoomInVoid();
            world.idle(2);
            EXPECT_EQ(camera.transform().localPosition(),
                      rig.object().child(1).transform().localPosition());
            const tb::Vec3 at = camera.transform().position();
            EXPECT_GT(clearance(world.assets(), tank, at), lens.nearClipPlane);
            const TankScript& script = *tank.getComponent<TankScript>();
            const tb::Vec3 muzzle = camera.transform().inverseTransformPoint(
                script.namlununUcu->transform().position());
            EXPECT_GT(muzzle.z, lens.nearClipPlane) << "the muzzle is ahead";
            EXPECT_LT(std::abs(muzzle.y), muzzle.z * halfHeight) << "and within the picture";
        }
    }
}

}  // namespace
}  // namespace game::testing
