// The pause menu in the game's own scene: the pause button (Escape, the gamepad's Start) holds
// the game as it stands, a tower's cycle and the gun's cooldown included, and Resume lets it go
// on from there as if nothing had happened; an ad that starts or ends meanwhile neither lets the
// game go nor is undone by Resume; Garage asks before it leaves the map, and leaving runs the
// play screen's back control.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/enemies/TowerScript.hpp"
#include "game/flow/LevelData.hpp"
#include "game/flow/MapScript.hpp"
#include "game/flow/StartControllerScript.hpp"
#include "game/flow/userdata.hpp"
#include "game/ui/AdsManager.hpp"
#include "game/ui/PauseMenu.hpp"
#include "game/vehicles/TankScript.hpp"
#include "game/weapons/FireButtonScript.hpp"
#include "tests/game/support/controls_fixtures.hpp"

namespace game::testing {
namespace {

using tb::GamepadButton;
using tb::Key;

constexpr std::string_view kPause = "UtilityPanel/PauseMenu/Pause";
constexpr std::string_view kConfirm = "UtilityPanel/PauseMenu/LeaveConfirm";

// The game in play on the first map, the tank put down within the reach of the map's first
// tower (a Bunker), which has had a second to see it and start its cycle, and the gun fired.
class PausedPlay {
public:
    PausedPlay() {
        world.loadGameScene();
        world.idle(3);
        flow().SetupGame();
        world.idleSeconds(4.2);
        EXPECT_TRUE(world.shown("GamePanel")) << "the level is in play";
        tb::SceneObject& slot = map().TowerParent->child(0);
        const float heading = glm::radians(200.0f);
        tb::Vec3 spot = slot.transform().position() +
                        tb::Vec3(std::sin(heading), 0.0f, std::cos(heading)) * 12.0f;
        const auto ground = world.scene().system<tb::PhysicsWorld>()->raycast(
            spot + tb::Vec3(0, 60, 0), tb::Vec3(0, -1, 0), 120.0f,
            tb::LayerMask::of({kTerrainLayer}));
        if (ground) spot.y = ground->point.y + 0.6f;
        profile().activeTank->transform().setPosition(spot);
        world.idleSeconds(1.0);
        world.tap(Key::Space);
        world.idle(5);
    }

    userdata& profile() { return world.component<userdata>("Profile"); }
    StartControllerScript& flow() {
        return world.component<StartControllerScript>("StartController");
    }
    MapScript& map() { return *flow().Levels.at(0)->CloneMap->getComponent<MapScript>(); }
    TowerScript& tower() {
        return *map().TowerParent->child(0).child(0).getComponent<TowerScript>();
    }
    TankScript& tank() { return *profile().activeTank->getComponent<TankScript>(); }
    FireButtonScript& weapons() {
        return world.component<FireButtonScript>("Canvas/GamePanel/WeaponPanel");
    }
    PauseMenu& pauseMenu() { return world.component<PauseMenu>("UtilityPanel/PauseMenu"); }
    AdsManager& ads() {
        for (tb::SceneObject* o : world.scene().ordered())
            if (auto* a = o->getComponent<AdsManager>()) return *a;
        throw std::runtime_error("no AdsManager in the game's scene");
    }
    const tb::Clock& clock() { return world.scene().clock(); }

    // What must stand still while paused and go on alike after it.
    struct Moment {
        double gameTime;
        float towerCooldown;
        bool towerAttacking;
        int tankHealth;
        int gunReadyTime;
        bool gunReady;
        tb::Vec3 tankPosition;
        bool operator==(const Moment&) const = default;
    };
    Moment now() {
        return {clock().time(),
                tower().fireCooldown(),
                tower().attackPending(),
                tank().TankHealth,
                weapons().tankReadyTime,
                weapons().ReadyTankFire,
                tank().transform().position()};
    }

    ControlsWorld world;
};

std::ostream& operator<<(std::ostream& out, const PausedPlay::Moment& m) {
    return out << "time " << m.gameTime << ", tower cooldown " << m.towerCooldown
               << (m.towerAttacking ? " attacking" : "") << ", tank health " << m.tankHealth
               << ", gun " << (m.gunReady ? "ready" : "cooling ") << m.gunReadyTime << ", tank at "
               << m.tankPosition.x << " " << m.tankPosition.y << " " << m.tankPosition.z;
}

class PauseMenuInPlay : public ::testing::Test {
protected:
    PauseMenuInPlay() { tb::log::setQuiet(true); }
    ~PauseMenuInPlay() override { tb::log::setQuiet(false); }
};

TEST_F(PauseMenuInPlay, HoldsTheGameAsItStandsAndResumeGoesOnAsIfNothingHadHappened) {
    PausedPlay paused;
    PausedPlay straight;  // the same game, never paused
    ASSERT_FALSE(paused.now().gunReady) << "the gun cools after the shot";
    ASSERT_EQ(paused.now(), straight.now()) << "the two games are alike up to here";

    // The press's own two frames still run, as any frame with a key on it.
    paused.world.tap(Key::Escape);
    straight.world.idle(2);
    ASSERT_TRUE(paused.world.shown(kPause)) << "Escape opens the pause menu";
    EXPECT_TRUE(paused.clock().held());
    const PausedPlay::Moment atPause = paused.now();
    paused.world.idleSeconds(6.0);
    EXPECT_EQ(paused.now(), atPause) << "six seconds paused change nothing";

    paused.world.tap(Key::Escape);
    EXPECT_FALSE(paused.world.shown(kPause)) << "Escape resumes";
    EXPECT_FALSE(paused.clock().held());
    EXPECT_EQ(paused.now(), atPause) << "resuming itself changes nothing";

    // From here both games play the same frames, and stay alike: the tower's cycle and the
    // gun's cooldown went on from where they were.
    bool towerCycled = false;
    bool gunReady = false;
    for (int i = 0; i < 200; ++i) {
        paused.world.idle(1);
        straight.world.idle(1);
        PausedPlay::Moment a = paused.now();
        PausedPlay::Moment b = straight.now();
        a.gameTime = b.gameTime = 0;
        ASSERT_EQ(a, b) << "frame " << i << " after resuming";
        towerCycled = towerCycled || a.towerCooldown != atPause.towerCooldown;
        gunReady = gunReady || a.gunReady;
    }
    EXPECT_TRUE(towerCycled);
    EXPECT_TRUE(gunReady) << "the cooldown ran out after resuming";
}

TEST_F(PauseMenuInPlay, AnAdNeitherLetsThePausedGameGoNorIsUndoneByResume) {
    PausedPlay game;
    // An ad that starts and ends while the game is paused.
    game.pauseMenu().PauseVoid();
    game.ads().OnShowStart("Rewarded_Android");
    EXPECT_EQ(game.clock().timeScale(), 0.0);
    game.world.idle(10);
    game.ads().OnShowComplete("Rewarded_Android", tb::AdsCompletionState::Completed);
    EXPECT_EQ(game.clock().timeScale(), 1.0);
    double before = game.clock().time();
    game.world.idle(10);
    EXPECT_EQ(game.clock().time(), before) << "the ad's end leaves the game paused";
    EXPECT_TRUE(game.world.shown(kPause));
    game.pauseMenu().ResumeVoid();
    game.world.idle(10);
    EXPECT_GT(game.clock().time(), before);

    // An ad that plays while the player pauses and resumes (an interstitial loads under the
    // pause menu): resuming leaves the ad's time scale alone.
    game.ads().OnShowStart("Interstitial_Android");
    game.pauseMenu().PauseVoid();
    game.pauseMenu().ResumeVoid();
    EXPECT_EQ(game.clock().timeScale(), 0.0) << "Resume does not end the ad's hold";
    before = game.clock().time();
    game.world.idle(10);
    EXPECT_EQ(game.clock().time(), before);
    game.ads().OnShowComplete("Interstitial_Android", tb::AdsCompletionState::Completed);
    game.world.idle(10);
    EXPECT_GT(game.clock().time(), before);
}

TEST_F(PauseMenuInPlay, GarageAsksOnceBeforeItRunsTheBackControl) {
    PausedPlay game;
    game.world.touch("UtilityPanel/PauseButton");
    ASSERT_TRUE(game.world.shown(kPause)) << "the pause button opens the menu";
    EXPECT_FALSE(game.world.shown(kConfirm));

    game.world.touch("PauseMenu/Pause/Card/GarageButton");
    ASSERT_TRUE(game.world.shown(kConfirm)) << "Garage asks first";
    EXPECT_EQ(game.world.component<tb::UiText>("LeaveConfirm/Card/Question").text,
              "Leave the map? It waits for you as you left it");
    EXPECT_FALSE(game.flow().InSequence()) << "nothing left yet";
    EXPECT_TRUE(game.clock().held()) << "the game stays paused while it asks";

    game.world.tap(Key::Escape);
    EXPECT_FALSE(game.world.shown(kConfirm)) << "Escape answers Stay";
    EXPECT_TRUE(game.world.shown(kPause)) << "back in the pause menu, still paused";
    game.world.touch("PauseMenu/Pause/Card/GarageButton");
    game.world.touch("LeaveConfirm/Card/StayButton");
    EXPECT_FALSE(game.world.shown(kConfirm));
    EXPECT_FALSE(game.flow().InSequence());

    const tb::Vec3 leftAt = game.tank().transform().localPosition();
    tb::SceneObject* copy = game.flow().Levels.at(0)->CloneMap.get();
    game.world.touch("PauseMenu/Pause/Card/GarageButton");
    tb::UiButton& leave = game.world.component<tb::UiButton>("LeaveConfirm/Card/LeaveButton");
    EXPECT_EQ(game.flow().BackMenuButton.get(), &leave)
        << "the answer's Leave is the play screen's back control";
    game.world.touch("LeaveConfirm/Card/LeaveButton");
    EXPECT_TRUE(game.flow().InSequence()) << "Leave runs the back control";
    EXPECT_FALSE(game.clock().held()) << "leaving lets go of the game";
    game.world.idleSeconds(4.2);
    EXPECT_TRUE(game.world.shown("Canvas/Garage")) << "in the garage after the return";
    EXPECT_FALSE(game.world.shown("GamePanel"));
    EXPECT_EQ(game.flow().BackVectorTankPosition, leftAt);
    EXPECT_TRUE(game.flow().reSet);

    // The map waits as it was left; the next entry is not paused.
    game.flow().SetupGame();
    game.world.idleSeconds(4.2);
    EXPECT_EQ(game.flow().Levels.at(0)->CloneMap.get(), copy) << "the same map copy";
    EXPECT_FALSE(game.world.shown(kPause));
    EXPECT_FALSE(game.clock().held());
}

TEST_F(PauseMenuInPlay, TheGamepadsStartPausesAndResumesAndItsBResumes) {
    PausedPlay game;
    game.world.tap(GamepadButton::Start);
    ASSERT_TRUE(game.world.shown(kPause)) << "Start opens the pause menu";
    EXPECT_FALSE(game.flow().InSequence()) << "and no longer leaves the map";
    game.world.tap(GamepadButton::Start);
    EXPECT_FALSE(game.world.shown(kPause)) << "Start resumes";
    game.world.tap(GamepadButton::Start);
    game.world.tap(GamepadButton::B);
    EXPECT_FALSE(game.world.shown(kPause)) << "B resumes";
    EXPECT_FALSE(game.clock().held());
}

}  // namespace
}  // namespace game::testing
