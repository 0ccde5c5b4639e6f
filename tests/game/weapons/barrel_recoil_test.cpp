// The barrel's recoil: twenty steps back and forth along its local z, ending exactly at rest,
// and back at rest at once when the recoil is cut short.
#include <gtest/gtest.h>

#include <vector>

#include "game/weapons/BarrelShake.hpp"
#include "tests/game/weapons/weapons_rig.hpp"

namespace game::testing {
namespace {

// Samples the barrel's local position while a recoil plays and compares it with the expected
// steps. Activating the shaker starts a recoil and takes its first step at once; later steps
// follow with game time, and deactivating it puts the barrel back. The shaker is a sibling of the
// barrel under the gun, so switching it off does not hide the barrel.
class BarrelRecoil : public WeaponsRig {
protected:
    BarrelRecoil() {
        shaker.addComponent<BarrelShake>().barrel = barrel;
        ticks(1);
    }
    void shoot() { shaker.setActive(true); }

    tb::SceneObject& gun = object("Gun");
    tb::SceneObject& barrel = object("Barrel", &gun);
    tb::SceneObject& shaker = object("RecoilFx", &gun, false);
};

TEST_F(BarrelRecoil, PushesBackOneHundredthAndReturnsExactlyToRest) {
    shoot();
    // Starts with the step that activation has already taken, or the list would be one short.
    std::vector<float> steps{barrel.transform().localPosition().z};
    for (int frame = 0; frame < 60; ++frame) {
        // Frames finer than the recoil's steps, so that none is skipped; unchanged positions are
        // not recorded twice.
        world.frames(1, 0.005);
        const tb::Vec3 at = barrel.transform().localPosition();
        EXPECT_EQ(at.x, 0.0f);
        EXPECT_EQ(at.y, 0.0f);
        if (at.z != steps.back()) steps.push_back(at.z);
    }
    std::vector<float> expected;
    for (int i = 1; i <= 10; ++i)
        expected.push_back(-0.001f * static_cast<float>(i));
    // The way back begins at 9 because the turning point of -0.01 is not repeated: ten steps out
    // and ten back.
    for (int i = 9; i >= 0; --i)
        expected.push_back(-0.001f * static_cast<float>(i));
    ASSERT_EQ(steps.size(), expected.size());
    for (std::size_t i = 0; i < steps.size(); ++i)
        EXPECT_NEAR(steps[i], expected[i], 1e-7f) << "step " << i;
    EXPECT_EQ(barrel.transform().localPosition(), tb::Vec3(0.0f));
}

TEST_F(BarrelRecoil, EveryActivationRecoilsAgain) {
    for (int shot = 0; shot < 2; ++shot) {
        shoot();
        EXPECT_FLOAT_EQ(barrel.transform().localPosition().z, -0.001f);
        seconds(0.5);
        EXPECT_EQ(barrel.transform().localPosition(), tb::Vec3(0.0f));
        shaker.setActive(false);
    }
}

TEST_F(BarrelRecoil, ADisabledShakeDoesNotRecoil) {
    shaker.getComponent<BarrelShake>()->setEnabled(false);
    shoot();
    seconds(0.1);
    EXPECT_EQ(barrel.transform().localPosition(), tb::Vec3(0.0f));
}

TEST_F(BarrelRecoil, ARecoilCutShortLeavesTheBarrelAtRest) {
    shoot();
    world.frames(6, 0.01);
    // Makes sure the recoil is well under way, otherwise there would be nothing to cut short.
    ASSERT_LT(barrel.transform().localPosition().z, -0.004f);
    shaker.setActive(false);
    EXPECT_EQ(barrel.transform().localPosition(), tb::Vec3(0.0f));
    // Long enough for a leftover step to move the barrel again.
    seconds(0.3);
    EXPECT_EQ(barrel.transform().localPosition(), tb::Vec3(0.0f));
}

}  // namespace
}  // namespace game::testing
