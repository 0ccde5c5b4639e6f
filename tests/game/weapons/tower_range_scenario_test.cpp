// A scripted run on an authored range: the player turns the turret onto a tower with the hold
// button, fires until the tower falls, and the bounty shows on the in-game display.
#include <gtest/gtest.h>

#include "engine/assets/scene_loader.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/ui_text.hpp"
#include "tests/game/support/fixture_files.hpp"
#include "tests/game/weapons/weapons_rig.hpp"

namespace game::testing {
namespace {

// One long run through an authored scene checks that profile, panel, tank, tower and display work
// together. The constructor loads the scene, the lookups find its objects by name, and the test
// then plays as a user would, with button presses and ticks. Order matters: the profile needs a
// tick to load its values, the tank is handed out next, and the tower is wired before its parent
// is activated.
class TowerRange : public WeaponsRig {
protected:
    TowerRange() {
        tb::SceneLoader loader(fixtureFolder("weapons"), generatedKindsResolver(world.assets()));
        const tb::LoadResult result = loader.loadScene(scene(), "tower_range.json");
        for (const tb::AssetError& e : result.errors)
            ADD_FAILURE() << tb::toString(e);
        // A constructor cannot abort the test with ASSERT, so the result is kept here and checked
        // first in the test body.
        loaded = result.ok();
    }

    tb::SceneObject& objectNamed(const std::string& name) {
        for (tb::SceneObject* o : scene().ordered()) {
            if (o->name() == name) return *o;
        }
        throw std::runtime_error("no " + name);
    }
    template <class T>
    T& component(const std::string& objectName) {
        for (tb::SceneObject* o : scene().ordered()) {
            // Several objects may share a name, so one without the wanted component is passed over
            // and the search goes on.
            if (o->name() != objectName) continue;
            if (T* c = o->getComponent<T>()) return *c;
        }
        throw std::runtime_error("no " + objectName);
    }
    tb::UiButton& button(const std::string& name) { return component<tb::UiButton>(name); }
    // Press and release use the same pointer id, with no tick in between, so holding time plays no
    // part.
    void click(tb::UiButton& b) {
        b.press(1);
        b.release(1, true, false);
    }

    bool loaded = false;
};

TEST_F(TowerRange, TheTankShellsATowerUntilItFallsAndTheBountyIsShown) {
    ASSERT_TRUE(loaded);
    auto& profileData = component<userdata>("Profile");
    auto& panelScript = component<FireButtonScript>("ControllerPanel");
    auto& towerScript = component<TowerScript>("Cube");
    auto& tankScript = component<TankScript>("Tank");
    ticks(1);  // the profile loads its first-run values
    const int startMoney = profileData.money;
    // The level entry: the chosen tank is handed out, the map wires its tower and goes live.
    profileData.TankRealoaded();
    ASSERT_EQ(profileData.Damage, 40);
    towerScript.fireScript = panelScript;
    towerScript.data = component<towerData>("BunkerStats");
    // The tower goes live only now, so its script starts with the panel and stats already
    // assigned. The tick after this gives it its health.
    objectNamed("Towers").setActive(true);
    ticks(1);
    ASSERT_EQ(towerScript.health, 100);

    // Hold the right-turn button until the turret faces the tower at 45 degrees.
    tb::UiButton& right = button("RightButton");
    right.press(1);
    // At about 0.3 degrees a tick, 45 degrees take some 150 ticks. Stopping at 44.95 keeps a
    // rounding error from adding one more step.
    for (int i = 0; i < 400 && tankScript.Turret->transform().localEulerAngles().y < 44.95f; ++i)
        ticks(1);
    right.release(1, true, false);
    ticks(5);
    EXPECT_NEAR(tankScript.Turret->transform().localEulerAngles().y, 45.0f, 0.31f);

    tb::LogCapture log;
    tb::UiButton& fire = button("FireButton");
    int shots = 0;
    bool moneyIconShown = false;
    for (int i = 0; i < 1500 && !towerScript.deathBool; ++i) {
        // Clicks only when the gun can fire, so `shots` counts real shots and not presses ignored
        // during the cooldown.
        if (fire.interactable && panelScript.ReadyTankFire) {
            click(fire);
            ++shots;
        }
        ticks(1);
        // Remembered across ticks, because the icon may be hidden again before the loop ends.
        moneyIconShown = moneyIconShown || tankScript.moneyAnimObject->activeSelf();
    }
    for (int i = 0; i < 10; ++i) {
        ticks(1);
        moneyIconShown = moneyIconShown || tankScript.moneyAnimObject->activeSelf();
    }
    ASSERT_TRUE(towerScript.deathBool) << "the tower falls";
    // Health goes 100, 60, 20, and the third shell finishes it.
    EXPECT_EQ(shots, 3) << "100 health at 40 a shell";
    EXPECT_EQ(log.count("damage 40"), 3u);
    EXPECT_EQ(profileData.money, startMoney + 150 + 5) << "bounty plus the money bonus";
    EXPECT_EQ(component<tb::UiText>("MoneyText").text, std::to_string(startMoney + 155));
    EXPECT_TRUE(moneyIconShown) << "the floating money icon played";
    EXPECT_GE(countNamed(scene(), "Scorch"), 1) << "the hits left their marks";

    seconds(11.0);
    EXPECT_EQ(countNamed(scene(), "Cube"), 0) << "the fallen tower is cleared away";
    EXPECT_EQ(countNamed(scene(), "Impact"), 0) << "no impact effect piles up";
    EXPECT_EQ(countNamed(scene(), "Shell"), 0);
}

}  // namespace
}  // namespace game::testing
