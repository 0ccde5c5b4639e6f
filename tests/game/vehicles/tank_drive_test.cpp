// Driving the tank from each input source moves its real rigid body on flat ground.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/log.hpp"
#include "engine/physics/physics_world.hpp"
#include "game/shared/soundCall.hpp"
#include "game/vehicles/SimpleJoystick.hpp"
#include "tests/game/support/vehicles_fixtures.hpp"

namespace game::testing {
namespace {

// Given to the tank as tankSpeed by the fixture, so the distances expected below are derived from
// this number and not from a shipped tank's speed.
constexpr float kSpeed = 5.0f;      // world units per second
constexpr float kTurnRate = 60.0f;  // the fixture's rotateSpeed 6, in degrees per second
constexpr int kFrames = 30;         // half a second at 60 frames per second
// Has to agree with kFrames: 30 frames at 60 per second. The frames drive the tank while this
// gives the expected distance, so changing one alone breaks the comparisons.
constexpr float kHalfSecond = 0.5f;

// The fixture's tank, settled on flat ground, with a driving speed from the profile.
struct DrivingTank {
    // The half second lets the tank settle on the ground before a test notes its start. Some tests
    // measure the distance in all three axes, where a remaining fall would count as driving.
    DrivingTank() : tank(loaded(world)) {
        tank.script.tankSpeed = kSpeed;
        world.run(0.5);
    }
    // Runs while `tank` is being initialised, so the tank's scene is loaded by the time TankParts
    // is built from it.
    static VehicleWorld& loaded(VehicleWorld& w) {
        w.load("tank.json");
        w.addGround(0.0f);
        return w;
    }
    tb::Vec3 position() const { return tank.object.transform().position(); }

    // Has to stay declared before `tank`, which is built from it and refers to its objects.
    VehicleWorld world;
    TankParts tank;
};

// For tests that need one tank. Those that go through a table of cases make a DrivingTank for each
// case instead, so that held keys, flags and belt offsets do not carry over.
class TankDrive : public ::testing::Test, protected DrivingTank {};

// One input and the motion it must give in half a second. `hold` only puts the input down and
// nothing lifts it, so it lasts for all the frames of the case.
struct DriveCase {
    const char* source;
    std::function<void(VehicleWorld&, TankParts&)> hold;
    float travel;    // along the starting forward direction, negative backwards
    float turn;      // heading change in degrees, positive to the right
    float leftBelt;  // offset change per frame
    float rightBelt;
};

TEST(TankDriveSources, EverySourceMakesItsMotion) {
    using tb::Key;
    // The inner function keeps its own copy of the keys, because it is called long after this one
    // has returned.
    auto keys = [](std::vector<Key> held) {
        return [held](VehicleWorld& w, TankParts&) {
            for (Key k : held)
                w.holdKey(k, true);
        };
    };
    // Writes the joystick's output directly, so these cases test what the tank makes of the input,
    // without the pointer routing.
    auto stick = [](tb::Vec2 dir) {
        return [dir](VehicleWorld&, TankParts& t) { t.script.joystick->inputDir = dir; };
    };
    auto pad = [](tb::Vec2 dir) {
        return [dir](VehicleWorld& w, TankParts&) { w.setLeftStick(dir); };
    };
    // 5 units per second for half a second is 2.5 units, and below it 60 degrees per second gives
    // 30 degrees.
    const float ahead = kSpeed * kHalfSecond;
    const float turn = kTurnRate * kHalfSecond;
    // Belts tell apart motions that look alike. Driving ahead scrolls both by -0.1 a frame,
    // turning or not, but a pivot scrolls one: the outer belt for keys, the inner for buttons,
    // joystick and gamepad. Order matters when keys conflict: with W held, A wins over D; without
    // it, D wins over A, and a turn key cancels S.
    const DriveCase cases[] = {
        {"W: ahead, position only", keys({Key::W}), ahead, 0, -0.1f, -0.1f},
        {"S: reverse", keys({Key::S}), -ahead, 0, 0.1f, 0.1f},
        {"W A: ahead-left", keys({Key::W, Key::A}), ahead, -turn, -0.1f, -0.1f},
        {"W D: ahead-right", keys({Key::W, Key::D}), ahead, turn, -0.1f, -0.1f},
        {"W A D: ahead-left", keys({Key::W, Key::A, Key::D}), ahead, -turn, -0.1f, -0.1f},
        {"D: key pivot right, outer belt", keys({Key::D}), 0, turn, -0.1f, 0},
        {"A: key pivot left, outer belt", keys({Key::A}), 0, -turn, 0, -0.1f},
        {"A D: key pivot right", keys({Key::A, Key::D}), 0, turn, -0.1f, 0},
        {"S A: key pivot left, no reverse", keys({Key::S, Key::A}), 0, -turn, 0, -0.1f},
        {"forward button: ahead", [](VehicleWorld&, TankParts& t) { t.script.SetForward(true); },
         ahead, 0, -0.1f, -0.1f},
        {"back button: reverse", [](VehicleWorld&, TankParts& t) { t.script.SetBack(true); },
         -ahead, 0, 0.1f, 0.1f},
        {"right button: pivot right, inner belt",
         [](VehicleWorld&, TankParts& t) { t.script.SetRight(true); }, 0, turn, 0, -0.1f},
        {"left button: pivot left, inner belt",
         [](VehicleWorld&, TankParts& t) { t.script.SetLeft(true); }, 0, -turn, -0.1f, 0},
        {"right wins over forward",
         [](VehicleWorld&, TankParts& t) {
             // Within the buttons just one motion is chosen: with both flags set the tank turns on
             // the spot and travels nothing.
             t.script.SetForward(true);
             t.script.SetRight(true);
         },
         0, turn, 0, -0.1f},
        {"joystick (0, 0.8): ahead", stick({0, 0.8f}), ahead, 0, -0.1f, -0.1f},
        {"joystick (0, -0.6): reverse", stick({0, -0.6f}), -ahead, 0, 0.1f, 0.1f},
        {"joystick (0.8, 0): pivot right", stick({0.8f, 0}), 0, turn, 0, -0.1f},
        {"joystick (-0.8, 0): pivot left", stick({-0.8f, 0}), 0, -turn, -0.1f, 0},
        {"joystick (0.5, 0.5): ahead-right", stick({0.5f, 0.5f}), ahead, turn, -0.1f, -0.1f},
        {"joystick (0, 0.5): nothing", stick({0, 0.5f}), 0, 0, 0, 0},
        {"gamepad stick forward: ahead", pad({0, 1}), ahead, 0, -0.1f, -0.1f},
        {"gamepad stick left: pivot left", pad({-1, 0}), 0, -turn, -0.1f, 0},
        {"gamepad stick back-right: nothing", pad({0.6f, -0.6f}), 0, 0, 0, 0},
    };
    for (const DriveCase& c : cases) {
        SCOPED_TRACE(c.source);
        // A new world for each case, since the input of the last one is still held in its own.
        DrivingTank d;
        VehicleWorld& w = d.world;
        TankParts& t = d.tank;
        const tb::Vec3 start = d.position();
        // Noted before the input, because a turning tank's forward direction changes as it drives.
        const tb::Vec3 forward = t.object.transform().forward();
        const float heading = headingOf(t.object);
        const float left = t.leftBelt.mainTextureOffset.x;
        const float right = t.rightBelt.mainTextureOffset.x;

        c.hold(w, t);
        w.frames(kFrames);

        const tb::Vec3 moved = t.object.transform().position() - start;
        // Height is left out, so small movements of the body on the ground do not count as travel.
        const tb::Vec2 flat{moved.x, moved.z};
        // A turning drive covers the same path length along an arc; its chord is a little
        // shorter than the straight distance.
        EXPECT_NEAR(glm::length(flat), std::abs(c.travel), 0.1f);
        // The length above has no sign. Multiplying by the expected travel makes ahead and reverse
        // both come out positive: backwards, a negative dot product times -2.5. Without travel
        // there is no direction to check.
        if (c.travel != 0) {
            EXPECT_GT(glm::dot(moved, forward) * c.travel, 0.0f);
        }
        EXPECT_NEAR(headingChange(heading, headingOf(t.object)), c.turn, 0.5f);
        // Measured from the offset at the start: -0.1 over 30 frames is -3.
        EXPECT_NEAR(t.leftBelt.mainTextureOffset.x - left, c.leftBelt * kFrames, 1e-4f);
        EXPECT_NEAR(t.rightBelt.mainTextureOffset.x - right, c.rightBelt * kFrames, 1e-4f);
        EXPECT_EQ(t.leftBelt.mainTextureOffset.y, 0.0f);
        EXPECT_EQ(t.rightBelt.mainTextureOffset.y, 0.0f);
    }
}

// The key, the joystick and the button are each handled on their own and all move the tank in the
// same frame. Three times 2.5 units is 7.5, and the belts scroll by 0.3 a frame, 9 in all.
TEST_F(TankDrive, SourcesAddUpInOneFrame) {
    world.holdKey(tb::Key::W, true);
    tank.script.joystick->inputDir = {0.0f, 1.0f};
    tank.script.SetForward(true);
    const tb::Vec3 start = position();
    world.frames(kFrames);
    EXPECT_NEAR(glm::length(position() - start), 3 * kSpeed * kHalfSecond, 0.15f);
    EXPECT_NEAR(tank.leftBelt.mainTextureOffset.x, -0.3f * kFrames, 1e-3f);
}

// 200 frames at 0.1 make 20, far past the 0 to 1 of one texture repeat, and the offset is kept as
// it is.
TEST_F(TankDrive, BeltOffsetsGrowWithoutWrapping) {
    world.holdKey(tb::Key::S, true);
    world.frames(200);
    EXPECT_NEAR(tank.leftBelt.mainTextureOffset.x, 20.0f, 1e-3f);
    EXPECT_NEAR(tank.rightBelt.mainTextureOffset.x, 20.0f, 1e-3f);
}

TEST_F(TankDrive, BeltWithoutRendererScrollsNothingAndRaisesNoError) {
    // Changed before the tank has driven at all, so no belt material has been found yet that it
    // could go on scrolling.
    tank.script.TrackBelt_L = &world.object("Muzzle");  // carries no renderer
    tank.script.TrackBelt_R = nullptr;
    // Starts listening after the set-up, so that only what driving writes to the log is counted.
    tb::LogCapture log;
    const tb::Vec3 start = position();
    world.holdKey(tb::Key::W, true);
    world.frames(kFrames);
    EXPECT_NEAR(glm::length(position() - start), kSpeed * kHalfSecond, 0.1f);
    // These are the materials of the real belts. They stay at 0 because the tank no longer points
    // to those belts; the missing renderers cost only the scrolling, not the driving.
    EXPECT_EQ(tank.leftBelt.mainTextureOffset.x, 0.0f);
    EXPECT_EQ(tank.rightBelt.mainTextureOffset.x, 0.0f);
    for (const std::string& line : log.lines())
        ADD_FAILURE() << "unexpected log line: " << line;
}

TEST_F(TankDrive, BeltKeepsTheMaterialFoundLast) {
    world.holdKey(tb::Key::W, true);
    // This frame lets the tank find the left belt's material, which is what makes the outcome
    // differ from the test above.
    world.frames(1);
    tank.script.TrackBelt_L = &world.object("Muzzle");
    world.frames(1);
    // Two frames at -0.1: the second still scrolls the old material, since the new object has none
    // to replace it.
    EXPECT_NEAR(tank.leftBelt.mainTextureOffset.x, -0.2f, 1e-6f);
}

// Being switched off and being dead are separate conditions, and each must stop keys, joystick and
// buttons alike.
TEST(TankDriveSources, InactiveOrDeadTankIgnoresEveryInput) {
    const std::function<void(TankParts&)> stops[] = {
        [](TankParts& t) { t.object.setActive(false); },
        [](TankParts& t) { t.script.TankDeath(); },
    };
    for (const auto& stop : stops) {
        DrivingTank d;
        VehicleWorld& w = d.world;
        TankParts& t = d.tank;
        const tb::Vec3 start = d.position();
        const float heading = headingOf(t.object);
        // Stopped before any input is given, so a movement cannot be left over from driving.
        stop(t);
        w.holdKey(tb::Key::W, true);
        w.holdKey(tb::Key::D, true);
        t.script.joystick->inputDir = {0.0f, 1.0f};
        w.frames(kFrames);
        // Set only now, after the tank has stopped, as a button pressed late would do. It gets its
        // own half second in which to show an effect.
        t.script.SetForward(true);
        w.frames(kFrames);
        const tb::Vec3 moved = t.object.transform().position() - start;
        EXPECT_NEAR(glm::length(tb::Vec2(moved.x, moved.z)), 0.0f, 0.02f);
        EXPECT_NEAR(headingChange(heading, headingOf(t.object)), 0.0f, 0.1f);
        EXPECT_EQ(t.leftBelt.mainTextureOffset.x, 0.0f);
    }
}

TEST(TankStickRules, ThresholdsAreStrictAndComparedInDoublePrecision) {
    // An empty `motion` means the stick asks for nothing, which differs from a motion that happens
    // to stand still.
    struct Case {
        tb::Vec2 input;
        std::optional<DriveMotion> motion;
    };
    // Pairs of rows lie on either side of a limit: (0, 0.7) gives nothing and (0, 0.8) drives
    // ahead. Others show that both axes count: y -0.6 reverses when x is 0, but gives nothing when
    // x is 0.5.
    const Case cases[] = {
        {{0.0f, 0.5f}, std::nullopt},
        {{0.0f, 0.8f}, DriveMotion::Ahead},
        {{0.5f, 0.5f}, DriveMotion::AheadRight},
        {{0.5f, 0.0f}, std::nullopt},
        {{0.8f, 0.0f}, DriveMotion::PivotRight},
        {{0.0f, -0.6f}, DriveMotion::Reverse},
        {{0.5f, -0.6f}, std::nullopt},
        {{0.0f, 1.0f}, DriveMotion::Ahead},  // ahead-left and -right need y below 1
        {{-0.5f, 1.0f}, std::nullopt},
        {{0.0f, 0.7f}, std::nullopt},
        {{-0.7f, 0.0f}, std::nullopt},
        // A single-precision 0.3 lies above the decimal 0.3 (forward, not level), and -0.3
        // below -0.3.
        {{-0.8f, 0.3f}, DriveMotion::AheadLeft},
        {{0.8f, -0.3f}, std::nullopt},
        // So does 0.4: neither -0.4 nor 0.4 is centred.
        {{0.4f, 0.8f}, DriveMotion::AheadRight},
        {{-0.4f, -0.8f}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.input.x << ", " << c.input.y << ")");
        // The rule is called directly, with no tank or world, so rounding in the physics cannot
        // blur a limit. Two empty results count as equal.
        EXPECT_EQ(stickMotion(c.input), c.motion);
    }
}

TEST(TankExtraGravity, PullsDownAtSeventyFivePerFrameTickOnTopOfWorldGravity) {
    VehicleWorld w;
    w.load("tank.json");
    // A round figure in place of the world's own gravity keeps the sum below easy to follow. No
    // ground is added, so nothing stops the fall.
    w.scene().system<tb::PhysicsWorld>()->setGravity({0.0f, -10.0f, 0.0f});
    TankParts t(w);
    // Drag would take away part of the speed in each step, and the plain sum would no longer hold.
    t.body.setDrag(0.0f);
    // One frame tick per physics step. A frame's step comes before its frame tick, so ten
    // frames give ten steps of world gravity and nine of the extra pull.
    w.frames(10, 0.02);
    // World gravity adds 10 x 10 = 100 and the extra pull 9 x 75 = 675; 775 times the step of 0.02
    // is 15.5 units per second downwards.
    EXPECT_NEAR(t.body.velocity().y, -(10 * 10.0f + 9 * 75.0f) * 0.02f, 0.01f);
}

TEST(TankExtraGravity, NoneWhileDead) {
    VehicleWorld w;
    w.load("tank.json");
    // With no world gravity, any vertical speed could come only from the extra pull, so the check
    // can ask for exactly zero.
    w.scene().system<tb::PhysicsWorld>()->setGravity(tb::Vec3(0.0f));
    TankParts t(w);
    t.script.TankDeath();
    w.frames(10, 0.02);
    EXPECT_EQ(t.body.velocity().y, 0.0f);
}

TEST_F(TankDrive, PausedGameStoresNoExtraGravityForLater) {
    // An ad pauses the game for many frames while the tank is in the air; resuming must not
    // throw it down through the ground.
    tank.object.transform().setPosition({0.0f, 3.0f, 0.0f});
    // One live frame in the air first, so that the pause meets a tank that is already falling.
    world.frames(1);
    world.scene().clock().setTimeScale(0.0);
    // Frames go on while game time stands still. If each stored a pull of 75 for a step of 0.02,
    // that would be 1.5 units per second a frame, 450 after these 300.
    world.frames(300);
    world.scene().clock().setTimeScale(1.0);
    world.frames(2);
    EXPECT_GT(tank.body.velocity().y, -5.0f);
    // Time enough to land. A height of about 0.5 is the tank resting on the ground at 0, so it did
    // not pass through.
    world.run(2.0);
    EXPECT_NEAR(position().y, 0.5f, 0.1f);
}

TEST(TankEngineSound, RunsWhileTheTankIsInPlay) {
    VehicleWorld w;
    // Published before the tank's scene is loaded, so the sound is already there when the tank
    // comes into play.
    tb::AudioSource& engine = w.publishSound(Sound::tankForwardSound, "tank_engine");
    w.load("tank.json");
    TankParts t(w);
    w.frames(1);
    EXPECT_TRUE(engine.isPlaying());
    // No frame runs between these switches and the checks: the sound has to stop and start within
    // setActive() itself, not at the next update.
    t.object.setActive(false);
    EXPECT_FALSE(engine.isPlaying());
    t.object.setActive(true);
    EXPECT_TRUE(engine.isPlaying());
}

}  // namespace
}  // namespace game::testing
