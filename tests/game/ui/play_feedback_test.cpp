// The game's own scene in play: a shot kicks the drawn view, the tank being hit flashes the
// screen's edges and shakes it, a tower's death shakes it, sounds and buzzes; the vibration
// switch silences every buzz.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/audio_source.hpp"
#include "engine/input/input_system.hpp"
#include "engine/render/camera.hpp"
#include "game/flow/StartControllerScript.hpp"
#include "game/flow/saved_progress.hpp"
#include "game/flow/userdata.hpp"
#include "game/shared/soundCall.hpp"
#include "game/ui/PlayFeedback.hpp"
#include "game/vehicles/TankScript.hpp"
#include "game/weapons/FireButtonScript.hpp"
#include "tests/game/support/game_world.hpp"
#include "tests/game/support/play_moments.hpp"

namespace game::testing {
namespace {

// Each test starts from a level already in play, with the list of recorded buzzes emptied. It then
// calls the game's own scripts directly to fire or deal damage, and steps one frame so that the
// feedback can react. The results are read from the camera's shake values, the trauma level, the
// edge flash, the recorded buzzes and the audio event log. Two tests run on for a second to see
// the effect die away.
class Feedback : public ::testing::Test {
protected:
    Feedback() {
        // Stored before the scene loads, so anything that reads the progress while loading already
        // finds level 0.
        world.store().setInt(progress_keys::MapLevel, 0);
        world.loadGameScene();
        world.frames(3);
        world.component<StartControllerScript>("StartController").SetupGame();
        world.run(4.2);
        // Drops whatever buzzed on the way into play, so that a count of exactly one belongs to
        // the test's own event.
        buzzes().clear();
    }

    userdata& profile() { return world.component<userdata>("Profile"); }
    PlayFeedback& feedback() { return world.component<PlayFeedback>("Hud"); }
    tb::Camera& camera() { return world.component<tb::Camera>("GameCam"); }
    tb::Vibration& vibration() { return world.scene().system<tb::InputSystem>()->vibration(); }
    // Returns the recorder's own list, so clearing it here empties the record itself. The
    // reference cast throws if the output is any other kind.
    std::vector<tb::Buzz>& buzzes() {
        return dynamic_cast<tb::NullVibration&>(vibration().output()).buzzes;
    }
    // Matches play events by the name of the object holding the death sound's source. The log
    // isn't cleared between calls, so the result is a running total: 0 after the hit, 1 after the
    // death, still 1 after the wreck is hit.
    int deathSounds() const {
        const soundCall* sounds = world.scene().system<soundCall>();
        const std::string name = sounds->source(Sound::gunDeathSound)->object().name();
        const auto& events = audioEvents();
        return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const auto& e) {
            return e.kind == tb::AudioEventKind::Play && e.source == name;
        }));
    }
    const std::vector<tb::AudioEvent>& audioEvents() const {
        return const_cast<GameWorld&>(world).audio().events();
    }

    GameWorld world;
};

TEST_F(Feedback, AShotKicksTheViewAndBuzzesLightly) {
    profile().ControllerScript->FireBullet();
    world.frames(1, kFrame);
    EXPECT_LT(camera().shakeDegrees.x, -0.5f) << "the view tips up";
    ASSERT_EQ(buzzes().size(), 1u);
    EXPECT_LT(buzzes()[0].strength, 0.5f);
    world.run(1.0);
    EXPECT_NEAR(camera().shakeDegrees.x, 0.0f, 1e-3f) << "the kick settles";
}

TEST_F(Feedback, TheTankBeingHitFlashesTheEdgesAndShakes) {
    EXPECT_FALSE(world.shown("Hud/EdgeFlash"));
    profile().activeTank->getComponent<TankScript>()->TakeADamage(60);
    world.frames(1, kFrame);
    EXPECT_TRUE(world.shown("Hud/EdgeFlash"));
    EXPECT_GT(feedback().trauma(), 0.0f);
    EXPECT_NE(camera().shakeOffset, tb::Vec3(0.0f));
    ASSERT_EQ(buzzes().size(), 1u);
    world.run(1.0);
    EXPECT_FALSE(world.shown("Hud/EdgeFlash"));
    // Compared exactly, where the shot's kick is allowed 1e-3: the shake has to end, not just
    // fade.
    EXPECT_EQ(camera().shakeOffset, tb::Vec3(0.0f));
}

TEST_F(Feedback, ATowersDeathShakesSoundsAndBuzzesOnce) {
    const std::vector<TowerScript*> towers = towersInPlay(world.scene());
    ASSERT_FALSE(towers.empty());
    towers[0]->TakeDamage(10);
    world.frames(1, kFrame);
    EXPECT_EQ(deathSounds(), 0) << "a hit is no death";
    towers[0]->TakeDamage(100000);
    world.frames(1, kFrame);
    EXPECT_EQ(deathSounds(), 1);
    EXPECT_GT(feedback().trauma(), 0.3f);
    ASSERT_FALSE(buzzes().empty());
    // Takes the latest buzz, since the earlier hit may have left one too.
    EXPECT_EQ(buzzes().back().strength, 1.0f);
    towers[0]->TakeDamage(50);
    world.frames(5, kFrame);
    EXPECT_EQ(deathSounds(), 1) << "a wreck hit again dies no second time";
}

TEST_F(Feedback, VibrationSwitchedOffBuzzesNothing) {
    vibration().enabled = false;
    profile().ControllerScript->FireBullet();
    profile().activeTank->getComponent<TankScript>()->TakeADamage(60);
    world.frames(1, kFrame);
    EXPECT_TRUE(buzzes().empty());
    EXPECT_TRUE(world.shown("Hud/EdgeFlash")) << "the screen still says it";
}

}  // namespace
}  // namespace game::testing
