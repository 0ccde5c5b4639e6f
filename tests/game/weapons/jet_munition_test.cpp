// The jet's falling munition: it tips nose-down one degree per physics tick, leaves one impact
// effect at its first trigger contact of any kind, and is removed when it hits nothing.
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "tests/game/weapons/weapons_rig.hpp"

namespace game::testing {
namespace {

// These tests drive a falling munition on its own, with no jet or panel, and read the outcome from
// what is left in the scene. One helper assembles the body, trigger and JetBullet, another puts a
// trigger box in the way, and the tests then step physics and count objects by name. Every
// munition here is given the same impact template, so the number of impacts is the number of
// detonations.
class JetMunition : public WeaponsRig {
protected:
    // A released bomb: level, falling under gravity, with a small trigger for its contacts.
    tb::SceneObject& release(const tb::Vec3& at, const tb::Vec3& euler = {0, 0, 0},
                             bool gravity = true) {
        // Built inactive and switched on last, so JetBullet goes live with its body, trigger and
        // Explosion already set.
        tb::SceneObject& m = object("Munition", nullptr, false);
        m.transform().setPosition(at);
        m.transform().setLocalEulerAngles(euler);
        auto& body = m.addComponent<tb::RigidBody>();
        body.setUseGravity(gravity);
        // Without gravity the body is kinematic too, so the munition hangs in place and only its
        // script turns it.
        body.setKinematic(!gravity);
        auto& trigger = m.addComponent<tb::SphereCollider>();
        trigger.setTrigger(true);
        trigger.setRadius(0.3f);
        m.addComponent<JetBullet>().Explosion = explosion;
        m.setActive(true);
        return m;
    }
    tb::SceneObject& sensor(const std::string& tag, const tb::Vec3& at) {
        tb::SceneObject& s = object("Sensor");
        s.setTag(tag);
        s.transform().setPosition(at);
        auto& box = s.addComponent<tb::BoxCollider>();
        box.setSize({4, 1, 4});
        box.setTrigger(true);
        return s;
    }
    tb::SceneObject* impact() {
        for (tb::SceneObject* o : scene().roots()) {
            if (o->name() == "Impact" && o->activeSelf()) return o;
        }
        return nullptr;
    }
    int munitions() { return countNamed(scene(), "Munition"); }
    int impacts() { return countNamed(scene(), "Impact"); }

    tb::SceneObject& explosion = impactTemplate(true, 120);
};

TEST_F(JetMunition, TipsNoseDownOneDegreePerTickAndStaysPointingDown) {
    tb::SceneObject& m = release({0, 500, 0}, {0, 30, 0}, false);
    ticks(45);
    EXPECT_FLOAT_EQ(m.transform().localEulerAngles().x, 45.0f);
    EXPECT_FLOAT_EQ(m.transform().localEulerAngles().y, 30.0f) << "heading kept";
    ticks(45);
    EXPECT_NEAR(glm::dot(m.transform().forward(), tb::Vec3(0, -1, 0)), 1.0f, 1e-4f);
    // Past 90 degrees the pitch reading is ambiguous, so the direction is compared instead. The
    // bound of 1.01 degrees lets the munition be one step off straight down, with a little room
    // for rounding.
    for (int i = 0; i < 20; ++i) {
        ticks(1);
        EXPECT_GT(glm::dot(m.transform().forward(), tb::Vec3(0, -1, 0)),
                  std::cos(glm::radians(1.01f)))
            << "within the last one-degree step";
    }
}

TEST_F(JetMunition, ANoseUpMunitionNeverTurns) {
    tb::SceneObject& m = release({0, 500, 0}, {-30, 0, 0}, false);
    ticks(20);
    // The reading is in 0 to 360, so -30 comes back as 330. Twenty ticks of turning would have
    // given 350.
    EXPECT_FLOAT_EQ(m.transform().localEulerAngles().x, 330.0f);
}

TEST_F(JetMunition, AnyTriggerReplacesItWithAnImpactOfScaleFifteen) {
    sensor("Untagged", {0, 0, 0});
    tb::SceneObject& m = release({0, 3, 0});
    tb::Vec3 last = m.transform().position();
    // The position is stored before each tick, because the munition can no longer be asked once it
    // is gone. The limit of 100 ticks ends the loop if nothing detonates.
    for (int i = 0; i < 100 && munitions() > 0; ++i) {
        last = m.transform().position();
        ticks(1);
    }
    EXPECT_EQ(munitions(), 0);
    ASSERT_EQ(impacts(), 1);
    EXPECT_EQ(impact()->transform().localScale(), tb::Vec3(15.0f));
    EXPECT_LT(glm::length(impact()->transform().position() - last), 1.0f)
        << "where the munition met the trigger";
}

TEST_F(JetMunition, TwoTriggersMetInOneStepLeaveOneImpact) {
    sensor("Untagged", {0, 0, 0});
    sensor("Object", {0, 0, 0});
    release({0, 3, 0});
    ticks(100);
    EXPECT_EQ(impacts(), 1);
}

TEST_F(JetMunition, ABombOnATowerDealsTheBombsAttackWhateverTheTankDoes) {
    userdata& data = profile(7);
    Tower tw = tower({0, 0, 0}, 1000, &data);
    tb::LogCapture log;
    release({0, 6, 0});
    seconds(1.5);
    EXPECT_EQ(log.count("damage 120"), 1u);
    EXPECT_EQ(log.count("damage 7"), 0u);
    EXPECT_EQ(tw.script->health, 880);
}

TEST_F(JetMunition, AMunitionThatHitsNothingIsRemoved) {
    release({0, 20000, 0}, {0, 0, 0}, false);  // hangs in the sky
    seconds(24.8);
    EXPECT_EQ(munitions(), 1);
    seconds(0.4);
    EXPECT_EQ(munitions(), 0);
    release({0, -90, 0});  // falls off the map
    // Two seconds of fall cover about 20 m, to roughly -110. That is far short of the 25 seconds
    // bracketed above, so height removes this one, not age.
    seconds(2.0);
    EXPECT_EQ(munitions(), 0);
    EXPECT_EQ(impacts(), 0);
}

}  // namespace
}  // namespace game::testing
