// The world's bookkeeping: template copies, bodies and colliders joining and leaving, run-time
// changes, settings from scene data and the pose drawn between steps.
#include <gmock/gmock.h>

#include "engine/core/log.hpp"
#include "engine/physics/physics_components.hpp"
#include "engine/physics/physics_settings.hpp"
#include "tests/physics/physics_fixture.hpp"

namespace tb::testing {
namespace {

// Checks that the physics world follows its scene objects as they are copied, reparented, enabled,
// rescaled and moved. The tests build objects through the fixture, change them, usually run some
// fixed steps of 0.02 s, then read back transforms, velocities or what a ray hits. Order matters
// in several of them: templates and settings are filled in while inactive, and take effect only
// once something is activated.
class World : public PhysicsTest {
protected:
    std::string below(float x, float z) {
        const auto hit = world.raycast(Vec3(x, 50, z), Vec3(0, -1, 0));
        return hit ? hit->object->name() : "nothing";
    }
};

// Writes a field the way the scene loader does: by its registered name.
template <class T, class V>
void author(Component& c, const std::string& field, const V& value) {
    // A failed ASSERT returns from this helper only, so the calling test runs on with the field
    // unwritten.
    const ComponentClass* cls = c.componentClass();
    ASSERT_NE(cls, nullptr);
    // The lookup checks the name but not the type. T must be the field's exact type, because the
    // address is cast to it unchecked; V need only be assignable to T.
    const FieldInfo* f = cls->field(field);
    ASSERT_NE(f, nullptr) << field;
    *static_cast<T*>(f->address(c)) = value;
}

TEST_F(World, AuthoredTemplateCopiesAreBodiesOfTheirOwn) {
    registerPhysicsComponents();
    // Created inactive, so the template can be filled in without joining the world; its copies
    // have to be activated one by one.
    SceneObject& shell = scene.createObject("shell", nullptr, false);
    const ComponentClass* bodyClass = ComponentRegistry::instance().find("RigidBody");
    const ComponentClass* boxClass = ComponentRegistry::instance().find("BoxCollider");
    ASSERT_TRUE(bodyClass && boxClass);
    Component& b = shell.addComponent(bodyClass->create());
    Component& c = shell.addComponent(boxClass->create());
    author<float>(b, "mass", 4.0f);
    author<bool>(b, "useGravity", false);
    author<Vec3>(c, "size", Vec3(2, 2, 2));
    author<bool>(c, "isTrigger", false);

    SceneObject& first = scene.instantiate(shell, Vec3(-5, 0, 0));
    SceneObject& second = scene.instantiate(shell, Vec3(5, 0, 0));
    first.setActive(true);
    second.setActive(true);
    // An impulse of 40 on the copied mass of 4 gives 40 / 4 = 10 along z. The second copy must
    // stay at rest, which shows the two share no body.
    first.getComponent<RigidBody>()->addForce(Vec3(0, 0, 40), ForceMode::Impulse);
    steps(1);
    EXPECT_NEAR(first.getComponent<RigidBody>()->velocity().z, 10.0f, 1e-4f) << "mass 4 copied";
    EXPECT_NEAR(glm::length(second.getComponent<RigidBody>()->velocity()), 0.0f, 1e-6f);
    // A box of size 2 centred at x = -5 spans -6 to -4, so -5.9 is just inside; a box of size 1
    // would end at -5.5.
    EXPECT_EQ(below(-5.9f, 0), "shell") << "size 2 copied";
    EXPECT_EQ(below(0, 0), "nothing") << "the template itself is not in the world";
    EXPECT_EQ(first.getComponent<BoxCollider>()->attachedRigidBody(),
              first.getComponent<RigidBody>());
}

TEST_F(World, CollidersJoinAndLeaveTheirBodyAndStayWhenTheBodyGoes) {
    SceneObject& tank = object("tank", Vec3(0, 5, 0));
    RigidBody& b = body(tank, 1, false);
    box(tank);
    SceneObject& turret = object("turret", Vec3(3, 5, 0), &tank);
    steps(1);
    EXPECT_EQ(below(3, 0), "nothing");
    // The turret has no body of its own, so its collider joins the one on its parent. Both checks
    // that follow hold without another step.
    BoxCollider& t = box(turret);
    EXPECT_EQ(t.attachedRigidBody(), &b);
    EXPECT_EQ(below(3, 0), "turret");
    b.setVelocity(Vec3(0, 0, 1));
    steps(50);
    EXPECT_NEAR(turret.transform().position().z, 1.0f, 1e-3f) << "moves with the body";

    b.setEnabled(false);  // the body goes; its colliders stay where they are, static
    // Ten more steps at speed 1 would carry the turret to z = 1.2 if it were still attached.
    steps(10);
    EXPECT_EQ(t.attachedRigidBody(), nullptr);
    EXPECT_NEAR(turret.transform().position().z, 1.0f, 1e-3f);
    EXPECT_EQ(below(3, 1), "turret");
    b.setEnabled(true);
    EXPECT_EQ(t.attachedRigidBody(), &b);
}

TEST_F(World, ACollidersNewParentDecidesWhichBodyItMovesWith) {
    SceneObject& cart = object("cart", Vec3(0, 5, 0));
    RigidBody& b = body(cart, 1, false);
    b.setDrag(0);
    box(cart);
    SceneObject& crate = object("crate", Vec3(3, 5, 0));
    BoxCollider& c = box(crate);
    steps(1);
    EXPECT_EQ(c.attachedRigidBody(), nullptr);
    crate.transform().setParent(&cart.transform());
    b.setVelocity(Vec3(0, 0, 1));
    steps(1);
    EXPECT_EQ(c.attachedRigidBody(), &b) << "loaded onto the cart";
    // With the step above this makes 50 at speed 1, so cart and crate both reach z = 1. After the
    // crate is detached, 50 more take the cart alone to z = 2.
    steps(49);
    EXPECT_EQ(below(3, 1), "crate") << "and carried along";
    crate.transform().setParent(nullptr);
    steps(50);
    EXPECT_EQ(c.attachedRigidBody(), nullptr) << "unloaded";
    EXPECT_EQ(below(3, 1), "crate") << "left behind";
    EXPECT_EQ(below(0, 2), "cart");
}

TEST_F(World, AKinematicTowerFallsWhenItTurnsDynamicAndFreezesForGood) {
    ground();
    SceneObject& tower = object("tower", Vec3(0, 3, 0));
    box(tower);
    RigidBody& b = body(tower, 5);
    b.setKinematic(true);
    steps(30);
    EXPECT_NEAR(tower.transform().position().y, 3.0f, 1e-6f) << "kinematic: held in the air";
    b.setKinematic(false);
    for (int i = 0; i < 5; ++i) {
        // The push follows the tower's own axes, so it turns as the tower tips. While upright,
        // each impulse of (1, 2, 0) on mass 5 adds 0.2 of speed to the right and 0.4 upward.
        b.addForce(tower.transform().right() + tower.transform().up() * 2.0f, ForceMode::Impulse);
        steps(1);
    }
    steps(40);
    EXPECT_LT(tower.transform().position().y, 1.0f) << "fell";
    EXPECT_GT(tower.transform().position().x, 0.1f) << "knocked to its right";
    b.setConstraints(Constraints::all());
    const Vec3 at = tower.transform().position();
    steps(20);
    EXPECT_NEAR(glm::length(tower.transform().position() - at), 0.0f, 1e-5f);
}

TEST_F(World, AScaledObjectScalesItsColliders) {
    SceneObject& effect = object("effect");
    sphere(effect, 0.5f, true);
    EXPECT_FALSE(
        world.raycast(Vec3(4, 50, 0), Vec3(0, -1, 0), kUnlimitedDistance, kAllLayers, true));
    // The radius becomes 0.5 * 15 = 7.5, so a ray at x = 7 hits where one at x = 4 missed before.
    // Both rays ask for triggers, since the sphere is one.
    effect.transform().setLocalScale(Vec3(15.0f));
    steps(1);
    const auto hit =
        world.raycast(Vec3(7, 50, 0), Vec3(0, -1, 0), kUnlimitedDistance, kAllLayers, true);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &effect);
}

TEST_F(World, SettingsFromSceneDataSetGravityAndTheLayerMatrix) {
    SceneObject& ball = object("ball", Vec3(0, 10, 0));
    sphere(ball);
    RigidBody& b = body(ball);
    b.setDrag(0);
    LogCapture capture;
    SceneObject& settings = scene.createObject("settings", nullptr, false);
    auto& s = settings.addComponent<PhysicsSettings>();
    s.gravity = Vec3(0, -20, 0);
    // The position in the list is the layer number. Layer 0 accepts all but layer 1 does not list
    // 0, so the pair is reported and does not collide.
    s.layerCollisions = {LayerMask{~0u}, LayerMask::of({1, 2}), LayerMask::of({1, 2})};
    settings.setActive(true);
    EXPECT_TRUE(capture.contains("PhysicsSettings on 'settings': layers 0 and 1 disagree"));
    EXPECT_FALSE(world.layersCollide(0, 1));
    EXPECT_TRUE(world.layersCollide(1, 2));
    EXPECT_FALSE(world.layersCollide(2, 5)) << "layer 2 lists only 1 and 2";
    EXPECT_TRUE(world.layersCollide(5, 9)) << "layers past the list meet all";
    steps(1);
    EXPECT_NEAR(b.velocity().y, -20 * 0.02f, 1e-4f);
    world.setGravity(Vec3(0.0f));
    steps(3);
    EXPECT_NEAR(b.velocity().y, -20 * 0.02f, 1e-4f) << "no gravity, no drag: steady";
}

TEST_F(World, TheDrawnPoseLiesBetweenTheLastTwoStepsAndLeavesTheTransformAlone) {
    SceneObject& tank = object("tank");
    sphere(tank);
    RigidBody& b = body(tank, 1, false);
    b.setDrag(0);
    b.setInterpolate(true);
    SceneObject& barrel = object("barrel", Vec3(0, 0, 1), &tank);
    // Gives the body a step at rest, so the next one runs from a known x of 0.
    steps(1);
    b.setVelocity(Vec3(10, 0, 0));
    steps(1);          // from x 0 to x 0.2
    scene.step(0.01);  // halfway to the next step
    EXPECT_NEAR(world.interpolation(), 0.5f, 1e-4f);
    EXPECT_NEAR(tank.transform().position().x, 0.2f, 1e-5f) << "the game sees the last step";
    // Halfway from 0 to 0.2 is 0.1. Column 3 of the matrix holds the translation.
    EXPECT_NEAR(world.renderMatrix(tank)[3].x, 0.1f, 1e-5f);
    EXPECT_NEAR(world.renderMatrix(barrel)[3].x, 0.1f, 1e-5f) << "children are drawn with it";
    EXPECT_NEAR(world.renderMatrix(barrel)[3].z, 1.0f, 1e-5f);
    EXPECT_NEAR(b.interpolatedWorldMatrix(1.0f)[3].x, 0.2f, 1e-5f);

    tank.transform().setPosition(Vec3(7, 0, 0));  // placed by game code since the step
    // A pose set by hand is drawn as it stands, not blended with the earlier steps.
    EXPECT_NEAR(world.renderMatrix(tank)[3].x, 7.0f, 1e-5f);
    b.setInterpolate(false);
    steps(1);
    scene.step(0.01);
    EXPECT_NEAR(world.renderMatrix(tank)[3].x, tank.transform().position().x, 1e-6f);
}

TEST_F(World, ASceneWithoutAWorldIgnoresPhysicsComponents) {
    // This scene is separate from the fixture's and has no physics world attached. The force has
    // no effect, while movePosition still places the object, so the position is exactly (1, 0, 0).
    Scene bare;
    SceneObject& o = bare.createObject("o");
    RigidBody& b = o.addComponent<RigidBody>();
    o.addComponent<BoxCollider>();
    b.addForce(Vec3(1, 0, 0));
    b.movePosition(Vec3(1, 0, 0));
    bare.step(0.1);
    EXPECT_EQ(o.transform().position(), Vec3(1, 0, 0));
    EXPECT_EQ(o.getComponent<BoxCollider>()->attachedRigidBody(), nullptr);
}

}  // namespace
}  // namespace tb::testing
