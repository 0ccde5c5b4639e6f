// The game's own weapon templates from assets/: the shell, bomb, impact and scorch load, a shell
// breaks into a tower and marks the ground, a bomb deals its authored attack, and the weapon
// panel's buttons reach the panel and the vehicle switch.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/generated_asset_kinds.hpp"
#include "engine/assets/scene_loader.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/terrain_collider.hpp"
#include "tests/game/weapons/weapons_rig.hpp"

namespace game::testing {
namespace {

// These tests run the weapon templates loaded from the asset folder through the same rig as the
// hand-built ones. Each test loads what it needs, wires it to a tank, jet or profile made in code,
// steps once so the scripts can start, and then fires or presses buttons. Results are read from
// tower health, captured log lines and counts of named objects.
class ShippedWeapons : public WeaponsRig {
protected:
    tb::SceneObject& shipped(const std::string& name) {
        // The resolver and loader end with this call, while the returned reference is used long
        // after it, so the template must not depend on them.
        tb::AssetResolver assets;
        tb::addGeneratedAssetKinds(assets, world.assets());
        tb::SceneLoader loader(TB_ASSET_DIR, assets);
        std::vector<tb::AssetError> errors;
        tb::SceneObject* stored = loader.loadTemplate(scene(), name, errors);
        // Each load error is a non-fatal failure, so all of them are listed. A missing template
        // throws, because there is no object to return a reference to.
        for (const tb::AssetError& e : errors)
            ADD_FAILURE() << tb::toString(e);
        if (!stored) throw std::runtime_error("no template " + name);
        return *stored;
    }

    void flatGround() {
        tb::SceneObject& ground = object("Ground");
        // The 16 by 16 samples lie 10 m apart and span 150 m, so the offset of -75 centres the
        // ground on the origin.
        std::vector<float> heights(16 * 16, 0.0f);
        ground.transform().setPosition({-75, 0, -75});
        ground.addComponent<tb::TerrainCollider>().setHeights(heights, 16, 16, 10.0f);
    }

    int count(const std::string& name) { return countNamed(scene(), name); }
};

TEST_F(ShippedWeapons, AShellFromTheGameBreaksIntoATowerAndScorchesTheGround) {
    flatGround();
    userdata& data = profile(40);
    Tower tw = tower({0, 2, 60}, 100, &data);
    Tank t = tank(&data, &shipped("tank_shell"), {0, 1, 0});
    t.script->bulletScale = tb::Vec3(0.2f);
    FireButtonScript& p = panel(*t.root, &data, 1);
    ticks(1);
    tb::LogCapture log;
    p.FireBullet();
    // The loop stops at the first tick that shows an impact, before the effect can time out. Sixty
    // ticks are 1.2 s, ample for a tower 60 m away.
    for (int i = 0; i < 60 && count("ShellImpact") == 0; ++i)
        ticks(1);
    EXPECT_EQ(tw.script->health, 60);
    EXPECT_EQ(log.count("damage 40"), 1u);
    EXPECT_EQ(count("ShellImpact"), 1);
    EXPECT_EQ(count("Scorch"), 1);
    EXPECT_EQ(count("Shell"), 0);

    t.cannon->transform().setLocalEulerAngles({20, 0, 0});  // down at the ground in front
    // The gun cools down after a shot, and the wait lets it become ready before the second one.
    seconds(2.1);
    p.FireBullet();
    seconds(0.5);
    EXPECT_EQ(count("Scorch"), 2) << "the ground was hit too";
    // Still 100 - 40 = 60, so the second mark came from the ground and not from another hit on the
    // tower.
    EXPECT_EQ(tw.script->health, 60);
    seconds(2.0);
    EXPECT_EQ(count("ShellImpact"), 0) << "the smoke has cleared";
}

TEST_F(ShippedWeapons, ABombFromTheGameDealsItsAttackToTheTowerItFallsOn) {
    flatGround();
    userdata& data = profile(7, 1);
    Tower tw = tower({0, 2, 0}, 500, &data);
    tb::SceneObject& held = scene().instantiate(shipped("bomb"), nullptr);
    held.transform().setLocalPosition({0, -1.5f, 0});
    Jet j = jet(&held);
    j.root->transform().setPosition({0, 30, 0});
    FireButtonScript& p = panel(*j.root, &data);
    ticks(1);
    tb::LogCapture log;
    p.FireBullet();
    seconds(4.0);
    EXPECT_EQ(data.bombCount, 0);
    EXPECT_EQ(log.count("damage 120"), 1u) << "the bomb's own attack, not the tank's";
    // 500 - 120 = 380. The profile's own damage is 7, so the two sources cannot be confused.
    EXPECT_EQ(tw.script->health, 380);
    EXPECT_EQ(count("Bomb"), 0);
    EXPECT_EQ(count("Scorch"), 1);
}

TEST_F(ShippedWeapons, ThePanelsButtonsTurnTheTurretFireAndSwitchToTheJet) {
    userdata& data = profile(40, 2);
    Tank t = tank(&data, &shellTemplate(&impactTemplate(false, 0)), {0, 50, 0});
    Jet j = jet(nullptr, false);
    data.activeTank = *t.root;
    tb::SceneObject& panelCopy = scene().instantiate(shipped("weapon_panel"), nullptr);
    auto& p = *panelCopy.getComponent<FireButtonScript>();
    auto& sw = *panelCopy.getComponent<ReloadScript>();
    // The panel comes from a template, so the tank, jet and profile of this scene are handed to
    // its two scripts here, before their first tick.
    p.activeTank = *t.root;
    p.data = data;
    sw.data = data;
    sw.Jet = *j.root;
    sw.Tank1 = *t.root;
    const auto button = [&](const char* name) {
        return panelCopy.findChild(name)->getComponent<tb::UiButton>();
    };
    ticks(1);

    button("RightButton")->press(1);
    ticks(10);
    button("RightButton")->release(1, true, false);
    ticks(10);
    // Ten held ticks at 0.3 degrees give 3 degrees. The ten ticks after the release must add
    // nothing.
    EXPECT_NEAR(t.turret->transform().localEulerAngles().y, 3.0f, 1e-3f);

    button("FireButton")->press(1);
    button("FireButton")->release(1, true, false);
    EXPECT_EQ(count("Shell"), 1);
    EXPECT_FALSE(p.FireButton->interactable);
    EXPECT_TRUE(p.FireButtonFilled->object().activeSelf());

    button("ReloadButton")->press(1);
    button("ReloadButton")->release(1, true, false);
    EXPECT_EQ(p.activeTank.get(), j.root);
    EXPECT_TRUE(j.root->activeSelf());
    EXPECT_TRUE(panelCopy.findChild("JetFireButton")->activeSelf());
    EXPECT_FALSE(panelCopy.findChild("FireButton")->activeSelf());
    // The rest of the switch is checked at once, but the hiding of the cannon's button is given
    // 1.1 s to take effect.
    seconds(1.1);
    EXPECT_FALSE(panelCopy.findChild("UpButton")->activeSelf()) << "the jet has no cannon";
}

}  // namespace
}  // namespace game::testing
