// The tank shell in flight: its direction, what detonates it, the damage it deals, the wall it
// must not pass at full speed, and its removal when it hits nothing.
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/physics/terrain_collider.hpp"
#include "tests/game/weapons/weapons_rig.hpp"

namespace game::testing {
namespace {

// Shells are fired through the real panel and tank scripts, and each test puts something different
// in their path: tagged triggers, solid walls, towers, terrain or nothing. A shot goes from the
// panel's FireBullet() to a detached shell in the scene roots, and from there to an impact, a
// scorch mark or plain removal. The tests observe this through active root objects, captured log
// lines, sound counts and tower health. At 150 m/s and 0.02 s a step the shell covers 3 m per
// tick, and most distances and tolerances below follow from that.
class TankShell : public WeaponsRig {
protected:
    // The members below are initialised before this body runs. The sounds are published here so
    // that plays() has something to count.
    TankShell() { publishSounds(); }

    // Fires one shell from a tank standing at `at`, its barrel turned by `barrelEuler`.
    void fire(const tb::Vec3& at = {0, 5, 0}, const tb::Vec3& barrelEuler = {0, 0, 0}) {
        // The tank is built on the first call only, so `at` has no effect later or when a test has
        // already set `t`. Such a test must set `p` as well, since it is used right after.
        if (!t.root) {
            t = tank(&data, &shell, at);
            p = &panel(*t.root, &data);
        }
        t.cannon->transform().setLocalEulerAngles(barrelEuler);
        p->FireBullet();
    }
    tb::SceneObject* flyingShell() {
        // Only active roots count, so a shell still attached to the barrel or an inactive template
        // is not taken for one in flight.
        for (tb::SceneObject* o : scene().roots()) {
            if (o->name() == "Shell" && o->activeSelf()) return o;
        }
        return nullptr;
    }
    tb::SceneObject* impact() {
        for (tb::SceneObject* o : scene().roots()) {
            if (o->name() == "Impact" && o->activeSelf()) return o;
        }
        return nullptr;
    }
    int impacts() { return countNamed(scene(), "Impact"); }
    int scorches() { return countNamed(scene(), "Scorch"); }

    // The wall is centred at y = 5, the height at which the tanks stand by default, and a level
    // shot meets it at distance z. Its default thickness is a sixtieth of one 3 m step.
    tb::SceneObject& wall(const std::string& tag, float z, bool trigger, float thickness = 0.05f) {
        tb::SceneObject& w = object("Wall");
        w.setTag(tag);
        w.transform().setPosition({0, 5, z});
        auto& box = w.addComponent<tb::BoxCollider>();
        box.setSize({20, 20, thickness});
        box.setTrigger(trigger);
        return w;
    }

    tb::SceneObject& flatGround(float height) {
        tb::SceneObject& ground = object("Ground");
        std::vector<float> heights(16 * 16, height);
        ground.transform().setPosition({-75, 0, -75});
        ground.addComponent<tb::TerrainCollider>().setHeights(heights, 16, 16, 10.0f);
        return ground;
    }

    userdata& data = profile(40);
    tb::SceneObject& shell = shellTemplate(&impactTemplate(false, 0));
    // Value-initialised, so `t.root` starts null, which fire() takes as the sign that no tank
    // exists yet.
    Tank t{};
    FireButtonScript* p = nullptr;
};

TEST_F(TankShell, FliesAlongTheBarrelAtTheSpeedOfItsPush) {
    fire({0, 5, 0}, {-10, 0, 0});
    const tb::Vec3 barrelForward = t.cannon->transform().forward();
    ticks(2);
    tb::SceneObject* s = flyingShell();
    ASSERT_NE(s, nullptr);
    EXPECT_NEAR(glm::length(s->transform().forward() - barrelForward), 0.0f, 1e-4f);
    const tb::Vec3 v = s->getComponent<tb::RigidBody>()->velocity();
    // 1500 for one step of 0.02 s on 0.2 kg: 150 m/s.
    EXPECT_NEAR(glm::length(v), 150.0f, 0.5f);
    EXPECT_NEAR(glm::dot(glm::normalize(v), barrelForward), 1.0f, 1e-4f);
}

TEST_F(TankShell, AShellUnderATurnedTurretKeepsTheBarrelsDirection) {
    // The tank is built here rather than in fire(), because the turret has to be turned before the
    // shot.
    t = tank(&data, &shell, {0, 5, 0});
    p = &panel(*t.root, &data);
    t.turret->transform().setLocalEulerAngles({0, 90, 0});
    fire({0, 5, 0}, {-5, 0, 0});
    const tb::Vec3 barrelForward = t.cannon->transform().forward();
    // There is no tick between the shot and this check, so the shell must be detached and aligned
    // within FireBullet() itself.
    tb::SceneObject* s = flyingShell();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->parent(), nullptr) << "detached before it is pushed";
    EXPECT_NEAR(glm::length(s->transform().forward() - barrelForward), 0.0f, 1e-4f);
}

struct TagCase {
    const char* tag;
    bool detonates;
};

class ShellTags : public TankShell, public ::testing::WithParamInterface<TagCase> {};

TEST_P(ShellTags, OnlyATagContainingObjectDetonates) {
    wall(GetParam().tag, 20, true);
    fire();
    ticks(20);  // 60 m of flight: well past the trigger at 20 m
    EXPECT_EQ(impacts(), GetParam().detonates ? 1 : 0);
    // Checked in both directions: a detonating tag must remove the shell, and any other must leave
    // it flying.
    EXPECT_EQ(flyingShell() == nullptr, GetParam().detonates);
}

// "BigObjectWall" shows that the tag need only contain the word, and "object" that case matters.
// The tags also serve as test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, ShellTags,
                         ::testing::Values(TagCase{"Object", true}, TagCase{"BigObjectWall", true},
                                           TagCase{"Tank", false}, TagCase{"object", false},
                                           TagCase{"Untagged", false}),
                         [](const auto& info) { return std::string(info.param.tag); });

TEST_F(TankShell, AHitOnATowerDealsTheProfilesDamageOnceAndLeavesOneImpact) {
    Tower tw = tower({0, 5, 30}, 100);
    tb::LogCapture log;
    fire();
    ticks(30);
    // 100 - 40 = 60. The tower is given no profile here, so the 40 is that of the profile behind
    // the tank and panel.
    EXPECT_EQ(tw.script->health, 60);
    EXPECT_EQ(log.count("damage 40"), 1u);
    EXPECT_EQ(flyingShell(), nullptr) << "the shell is gone";
    ASSERT_EQ(impacts(), 1);
    // The impact may appear up to one 3 m step away from the face, hence the wide tolerance.
    EXPECT_NEAR(impact()->transform().position().z, 29.0f, 3.1f) << "at the tower's face";
    const JetBomb* effect = impact()->getComponent<JetBomb>();
    EXPECT_NEAR(glm::length(effect->forwardVector - tb::Vec3(0, 0, 1)), 0.0f, 1e-4f);
    EXPECT_EQ(plays("tankBombSound"), 1);
    EXPECT_EQ(plays("jetBombSound"), 1);
}

TEST_F(TankShell, AnObjectWithoutATowerOnItsFirstChildStillDetonatesWithoutDamage) {
    Tower tw = tower({0, 5, 30}, 100);
    // The tower component deeper down than the first child is never looked at.
    tw.script->object().transform().setParent(&object("Holder", tw.slot).transform());
    tb::LogCapture log;
    fire();
    ticks(30);
    EXPECT_EQ(impacts(), 1);
    // Searches for the bare word, so damage of any amount would be noticed.
    EXPECT_EQ(log.count("damage"), 0u);
}

struct WallCase {
    const char* what;
    bool trigger;
    float distance;
};

class ThinWall : public TankShell, public ::testing::WithParamInterface<WallCase> {};

// One step is 60 times the wall's thickness, so comparing positions at the ends of steps alone
// would let the shell jump over it. Both wall kinds are tried because solids and triggers report
// through different callbacks.
TEST_P(ThinWall, AShellAt150MetresASecondStopsAtAFiveCentimetreWall) {
    const WallCase& c = GetParam();
    wall("Object", c.distance, c.trigger);
    fire();
    // Flight time in 3 m steps plus ten spare: 10.1 m gives 3 + 10 = 13 ticks, and 121.4 m gives
    // 40 + 10 = 50.
    ticks(static_cast<int>(c.distance / 3.0f) + 10);
    ASSERT_EQ(impacts(), 1) << c.what;
    EXPECT_LT(impact()->transform().position().z, c.distance + 0.5f) << "not beyond the wall";
    EXPECT_GT(impact()->transform().position().z, c.distance - 3.5f) << "at most one step short";
    EXPECT_EQ(flyingShell(), nullptr);
}

// Tests are named by index, because the descriptions contain spaces, which test names may not
// have.
INSTANTIATE_TEST_SUITE_P(Table, ThinWall,
                         ::testing::Values(WallCase{"solid wall near", false, 10.1f},
                                           WallCase{"solid wall far", false, 121.4f},
                                           WallCase{"trigger wall near", true, 10.1f},
                                           WallCase{"trigger wall far", true, 121.4f}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

struct AimCase {
    float pitch;  // the cannon's reading: 350 is 10 degrees up
    float wallDistance;
};

class ShellOnTheMarker : public TankShell, public ::testing::WithParamInterface<AimCase> {};

TEST_P(ShellOnTheMarker, AFallingShellLandsWhereThePreviewMarkerShows) {
    constexpr int kWallLayer = 8;
    tb::SceneObject& target = wall("Object", GetParam().wallDistance, false);
    target.setLayer(kWallLayer);
    // The steep shots climb far above the default wall. At 29 degrees up and 250 m away the shell
    // arrives about 120 m above the muzzle, within the 200 m that this wall reaches above its
    // centre.
    target.getComponent<tb::BoxCollider>()->setSize({60, 400, 0.05f});
    t = tank(&data, &shellTemplate(&impactTemplate(false, 0), true), {0, 5, 0});
    p = &panel(*t.root, &data);
    tb::SceneObject& muzzle = object("Muzzle", t.cannon);
    muzzle.transform().setLocalPosition(t.script->localBullet);
    tb::SceneObject& marker = object("Marker", nullptr, false);
    t.script->namlununUcu = muzzle;
    t.script->hedefGosterge = marker;
    // Only the target wall is on this layer, so the preview cannot stop at anything else.
    t.script->hedefLayer = tb::LayerMask::of({kWallLayer});
    // Matches the 150 m/s that the push gives the shell. With another value the preview would draw
    // a different arc.
    t.script->atisGucu = 150;
    t.cannon->transform().setLocalEulerAngles({GetParam().pitch, 0, 0});
    ticks(2);
    ASSERT_TRUE(marker.activeSelf()) << "the preview reaches the wall";
    // Copied before the shot, so later movement of the marker cannot change the comparison.
    const tb::Vec3 shown = marker.transform().position();
    // Fired directly, since fire() with its default arguments would level the barrel again.
    p->FireBullet();
    for (int i = 0; i < 150 && impacts() == 0; ++i)
        ticks(1);
    ASSERT_EQ(impacts(), 1);
    // Within one physics step of flight (3 m at 150 m/s) of the marked point.
    EXPECT_LT(glm::length(impact()->transform().position() - shown), 3.0f);
}

// The readings are level, 5, 20 and 29 degrees up, each with a wall the arc can reach.
INSTANTIATE_TEST_SUITE_P(Table, ShellOnTheMarker,
                         ::testing::Values(AimCase{0, 40}, AimCase{355, 120}, AimCase{340, 200},
                                           AimCase{331, 250}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(TankShell, TerrainDetonatesItAndTheScorchGoesAfterTwentySeconds) {
    flatGround(0.0f);
    fire({0, 5, 0}, {45, 0, 0});  // barrel pointing down
    ticks(10);
    EXPECT_EQ(flyingShell(), nullptr);
    EXPECT_EQ(scorches(), 1);
    tb::SceneObject* scorch = nullptr;
    for (tb::SceneObject* o : scene().roots()) {
        if (o->name() == "Scorch" && o->activeSelf()) scorch = o;
    }
    ASSERT_NE(scorch, nullptr);
    EXPECT_NEAR(scorch->transform().position().y, 0.0f, 0.2f) << "laid on the ground";
    EXPECT_EQ(scorch->getComponent<tb::DecalProjector>()->size, tb::Vec3(3, 3, 2));
    // The mark was made within the first 0.2 s. It is therefore at most 19.7 s old at the first
    // check and at least 20.1 s old at the second.
    seconds(19.5);
    EXPECT_EQ(scorches(), 1);
    seconds(0.6);
    EXPECT_EQ(scorches(), 0);
    EXPECT_EQ(impacts(), 0) << "the impact effect removed itself too";
}

TEST_F(TankShell, ASolidObjectThatIsNotTerrainDoesNotDetonateIt) {
    // Solid but neither tagged as an object nor terrain. The same kind of wall tagged "Object"
    // does detonate a shell in the thin-wall cases.
    wall("Untagged", 20, false);
    fire();
    ticks(30);
    EXPECT_EQ(impacts(), 0);
    EXPECT_NE(flyingShell(), nullptr) << "it bounced and flies or rests on";
}

TEST_F(TankShell, TwoTowersEnteredInOneStepTakeOneDetonation) {
    tb::LogCapture log;
    // Both towers stand at the same point, so the shell enters them in the same step. A second
    // detonation would show as a second damage line or sound.
    tower({0, 5, 30}, 100, nullptr, 0, true);
    tower({0, 5, 30}, 100, nullptr, 0, true);
    fire();
    ticks(30);
    EXPECT_EQ(impacts(), 1);
    EXPECT_EQ(log.count("damage 40"), 1u);
    EXPECT_EQ(plays("tankBombSound"), 1);
}

TEST_F(TankShell, ATriggerAndTheTerrainInOneStepTakeOneDetonation) {
    // Both contacts as the physics step reports them, one after the other, before the shell's
    // removal at the end of the frame.
    tb::LogCapture log;
    Tower tw = tower({0, 5, 30}, 100);
    tb::SceneObject& ground = flatGround(0.0f);
    ticks(1);  // the tower takes its health
    fire();
    tb::SceneObject* s = flyingShell();
    ASSERT_NE(s, nullptr);
    auto* flight = s->getComponent<BulletForce>();
    // The callbacks are called by hand, because real physics could not be relied on to deliver
    // both contacts in one step. The second must find the shell already spent.
    flight->triggerEnter(*tw.slot->getComponent<tb::Collider>());
    tb::Collision hitGround;
    hitGround.object = &ground;
    hitGround.collider = ground.getComponent<tb::Collider>();
    flight->collisionEnter(hitGround);
    ticks(1);
    EXPECT_EQ(impacts(), 1);
    EXPECT_EQ(log.count("damage 40"), 1u);
    EXPECT_EQ(tw.script->health, 60);
    EXPECT_EQ(flyingShell(), nullptr);
}

TEST_F(TankShell, AShellThatHitsNothingIsGoneAfterTwentyFiveSeconds) {
    fire();
    seconds(24.8);
    EXPECT_NE(flyingShell(), nullptr);
    seconds(0.4);
    EXPECT_EQ(flyingShell(), nullptr);
    EXPECT_EQ(impacts(), 0) << "no impact effect for a shell that timed out";
}

TEST_F(TankShell, AShellFallingBelowTheMapIsGone) {
    fire({0, -95, 0}, {90, 0, 0});  // straight down, nothing below
    // Five steps of 3 m lead from about -95 to about -110. Only 0.1 s has passed, so the 25 s
    // limit plays no part.
    ticks(5);
    EXPECT_EQ(flyingShell(), nullptr);
    EXPECT_EQ(impacts(), 0);
}

}  // namespace
}  // namespace game::testing
