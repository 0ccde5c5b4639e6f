// The impact effect: its scorch decal and sound, the damage a jet bomb's effect deals to towers,
// trash cans thrown, the tank pushed, and the effect's own removal.
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/render/particle_effect.hpp"
#include "tests/game/weapons/weapons_rig.hpp"

namespace game::testing {
namespace {

// Sets off copies of an impact effect next to towers, loose bodies or nothing at all, then reads
// what they leave behind: health, log entries, velocities, decals and sounds. Each test builds a
// template, and detonate() copies, places and activates it, so the effect starts acting only once
// its position and direction are known. Contacts, decals and removal happen over game time, which
// is why ticks or seconds pass before the checks. Bodies are watched through their velocity, free
// of gravity.
class ImpactEffect : public WeaponsRig {
protected:
    ImpactEffect() { publishSounds(); }

    // Places and activates a copy of `fx` at `at`, as a detonation does.
    tb::SceneObject& detonate(tb::SceneObject& fx, const tb::Vec3& at,
                              const tb::Vec3& forward = {0, 0, 0}) {
        // The template itself is left alone, so one test can set off several copies. It must carry
        // a JetBomb, as the component is used below without a check.
        tb::SceneObject& copy = scene().instantiate(fx, nullptr);
        copy.transform().setPosition(at);
        copy.getComponent<JetBomb>()->forwardVector = forward;
        copy.setActive(true);
        return copy;
    }

    // A free body that physics moves, without gravity so only the effect's push shows.
    tb::RigidBody& looseBody(tb::SceneObject& o, const tb::Vec3& at) {
        o.transform().setPosition(at);
        auto& body = o.addComponent<tb::RigidBody>();
        body.setUseGravity(false);
        o.addComponent<tb::BoxCollider>().setSize(tb::Vec3(0.5f));
        return body;
    }

    int scorches() { return countNamed(scene(), "Scorch"); }
};

// One row: whether the effect comes from a jet bomb, the attack stored in the profile, and the
// tower health expected out of 500.
struct TowerDamageCase {
    const char* what;
    bool jetBomb;
    int profileDamage;
    int expectedHealth;
};

class ImpactOnTower : public ImpactEffect, public ::testing::WithParamInterface<TowerDamageCase> {};

TEST_P(ImpactOnTower, OnlyAJetBombEffectDamagesItsOwnAttackOnce) {
    const TowerDamageCase& c = GetParam();
    userdata& data = profile(c.profileDamage);
    Tower tw = tower({0, 0, 0}, 500, &data);
    tb::LogCapture log;
    // The effect's own damage is 120, so one hit leaves 500 - 120 = 380.
    detonate(impactTemplate(c.jetBomb, 120), {0, 0.5f, 0.5f});
    seconds(1.0);  // the tower stays inside the effect all the while
    EXPECT_EQ(tw.script->health, c.expectedHealth) << c.what;
    // Counts log entries as well as health, so a repeated hit during the second would show up.
    EXPECT_EQ(log.count("damage"), c.jetBomb ? 1u : 0u);
}

// The two jet bomb rows differ only in the profile's attack and must end alike. If the strong
// tank's 400 were used, the tower would be left with 100.
INSTANTIATE_TEST_SUITE_P(Table, ImpactOnTower,
                         ::testing::Values(TowerDamageCase{"jet bomb, weak tank", true, 10, 380},
                                           TowerDamageCase{"jet bomb, strong tank", true, 400, 380},
                                           TowerDamageCase{"plain impact", false, 400, 500}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(ImpactEffect, ATowerBodyIsDamagedOnlyThroughItsOwnCollider) {
    // The tower slot's own collider (tag "Object") carries no tower component: only the body's
    // collider counts, so the effect hits once even though it overlaps both.
    userdata& data = profile();
    Tower tw = tower({0, 0, 0}, 500, &data);
    tb::LogCapture log;
    detonate(impactTemplate(true, 120), {0, 0, 0});
    // Several ticks of overlap, so that a second hit would have time to land; it would leave 260.
    ticks(3);
    EXPECT_EQ(log.count("damage 120"), 1u);
    EXPECT_EQ(tw.script->health, 380);
}

TEST_F(ImpactEffect, ATrashCanIsThrownAlongItsOwnUpAndRight) {
    tb::SceneObject& can = object("TrashCan");
    // The quarter turn points the can's right along negative z. The expected velocity is therefore
    // 25 up and 25 along negative z, which cannot be confused with the effect's direction along x.
    can.transform().setLocalEulerAngles({0, 90, 0});
    tb::RigidBody& body = looseBody(can, {1, 0, 0});
    const tb::Vec3 expected = (can.transform().up() + can.transform().right()) * 25.0f;
    detonate(impactTemplate(false, 0), {0, 0, 0}, {1, 0, 0});
    ticks(2);
    EXPECT_NEAR(glm::length(body.velocity() - expected), 0.0f, 0.5f);
}

TEST_F(ImpactEffect, TheTankIsPushedAlongTheShellsDirection) {
    tb::SceneObject& tankObject = object("PlayerTank");
    tankObject.setTag("Tank");
    tb::RigidBody& body = looseBody(tankObject, {0, 0, 1});
    body.setMass(1500);  // a velocity change ignores the mass
    detonate(impactTemplate(false, 0), {0, 0, 0}, {0, 0, 1});
    ticks(2);
    // The direction has length 1, so the tank gains 3 units a second along z.
    EXPECT_NEAR(glm::length(body.velocity() - tb::Vec3(0, 0, 3)), 0.0f, 0.05f);
}

TEST_F(ImpactEffect, OtherBodiesAreNotPushed) {
    // Has neither the trash can's name nor the tank's tag.
    tb::SceneObject& crate = object("Crate");
    tb::RigidBody& body = looseBody(crate, {1, 0, 0});
    detonate(impactTemplate(false, 0), {0, 0, 0}, {0, 0, 1});
    ticks(2);
    EXPECT_NEAR(glm::length(body.velocity()), 0.0f, 0.05f);
}

TEST_F(ImpactEffect, ReactivationPlaysTheSoundAgainButLaysNoSecondDecal) {
    tb::SceneObject& fx = detonate(impactTemplate(false, 0), {0, 0, 0});
    ticks(1);
    fx.setActive(false);
    fx.setActive(true);
    ticks(1);
    EXPECT_EQ(scorches(), 1);
    // One play for each of the two activations, while the single scorch shows that the effect
    // remembers having laid its decal.
    EXPECT_EQ(plays("jetBombSound"), 2);
    EXPECT_TRUE(fx.getComponent<JetBomb>()->decalBool());
}

TEST_F(ImpactEffect, EveryCopyLaysItsOwnDecalWithTheAuthoredSize) {
    tb::SceneObject& fx = impactTemplate(false, 0);
    detonate(fx, {0, 0, 0});
    detonate(fx, {10, 0, 0});
    ticks(1);
    EXPECT_EQ(scorches(), 2);
    for (const tb::SceneObject* o : scene().roots()) {
        // Inactive objects of the same name are passed over; only laid decals are measured.
        if (o->name() == "Scorch" && o->activeSelf()) {
            EXPECT_EQ(o->getComponent<tb::DecalProjector>()->size, tb::Vec3(3, 3, 2));
        }
    }
}

TEST_F(ImpactEffect, ADecalIsRemovedTwentySecondsAfterItIsLaid) {
    detonate(impactTemplate(false, 0), {0, 0, 0});
    // Just short of twenty seconds; the next wait ends at 20.1.
    seconds(19.9);
    EXPECT_EQ(scorches(), 1);
    seconds(0.2);
    EXPECT_EQ(scorches(), 0);
}

TEST_F(ImpactEffect, TheEffectRemovesItselfOnceItsParticlesHavePlayed) {
    tb::SceneObject& fx = impactTemplate(false, 0);
    // Added to the template before detonate() copies it, so the copy has smoke as well.
    tb::SceneObject& smoke = object("Smoke", &fx);
    auto& particles = smoke.addComponent<tb::ParticleEffect>();
    particles.burstCount = 10;
    particles.lifetime = 3.0f;
    detonate(fx, {0, 0, 0});
    // Already past the two seconds after which an empty effect goes, so it is the smoke's 3
    // seconds that keep this one. The next wait ends at 3.5.
    seconds(2.5);
    EXPECT_EQ(countNamed(scene(), "Impact"), 1) << "the smoke is still rising";
    seconds(1.0);
    EXPECT_EQ(countNamed(scene(), "Impact"), 0);
    EXPECT_EQ(scorches(), 1) << "the scorch keeps its own time";
}

TEST_F(ImpactEffect, AnEffectWithNothingToPlayGoesAfterTwoSeconds) {
    detonate(impactTemplate(false, 0), {0, 0, 0});
    // The checks at 1.9 and 2.1 seconds close in on the two-second limit from both sides.
    seconds(1.9);
    EXPECT_EQ(countNamed(scene(), "Impact"), 1);
    seconds(0.2);
    EXPECT_EQ(countNamed(scene(), "Impact"), 0);
}

}  // namespace
}  // namespace game::testing
