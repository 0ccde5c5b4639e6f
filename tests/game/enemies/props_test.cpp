// Spinning props turn by a fixed angle per physics tick, whatever the frame rate, and hold
// their angle while switched off.
#include <gtest/gtest.h>

#include "game/enemies/CopterScript.hpp"
#include "game/enemies/rotateScript.hpp"
#include "tests/game/support/game_world.hpp"

namespace game::testing {
namespace {

struct SpinCase {
    const char* name;
    bool copter;
    bool axisZ;
    tb::Vec3 axis;  // the local axis it spins about
    float perTick;  // degrees per physics tick
};

// The prop's spinning part after `ticks` physics ticks: its rotation and the one expected.
struct SpinResult {
    tb::Quat actual;
    tb::Quat expected;
};

// Tilted, so that the prop's own axes are not the world's: a prop standing on a slope still spins
// about its own axis.
const tb::Vec3 kTiltedStart{20.0f, 30.0f, 35.0f};

SpinResult spin(const SpinCase& c, int ticks, double frameTime, bool switchOffHalfway = false) {
    GameWorld world;
    tb::SceneObject& prop = world.scene().createObject("Prop");
    tb::SceneObject* turned = &prop;
    if (c.copter) {
        tb::SceneObject& blade = world.scene().createObject("Blade", &prop);
        blade.transform().setLocalEulerAngles(kTiltedStart);
        prop.addComponent<CopterScript>().Blade = blade;
        turned = &blade;
    } else {
        prop.transform().setLocalEulerAngles(kTiltedStart);
        prop.addComponent<rotateScript>().axisZ = c.axisZ;
    }
    const tb::Quat start = turned->transform().localRotation();
    const double step = 0.02;
    int spun = ticks;
    if (switchOffHalfway) {
        world.run(ticks / 2 * step, frameTime);
        prop.setActive(false);
        world.run(ticks / 2 * step, frameTime);
        spun = ticks / 2;
    } else {
        world.run(ticks * step, frameTime);
    }
    const tb::Quat turn = glm::angleAxis(glm::radians(c.perTick * spun), c.axis);
    return {turned->transform().localRotation(), start * turn};
}

bool sameRotation(const tb::Quat& a, const tb::Quat& b) {
    return glm::abs(glm::dot(a, b)) > 1.0f - 1e-5f;
}

class PropSpin : public ::testing::TestWithParam<SpinCase> {};

TEST_P(PropSpin, TurnsItsAngleOnEveryPhysicsTickAboutItsOwnAxis) {
    for (double frameTime : {1.0 / 30.0, 1.0 / 60.0, 1.0 / 144.0}) {
        const SpinResult r = spin(GetParam(), 50, frameTime);
        EXPECT_TRUE(sameRotation(r.actual, r.expected)) << "frame time " << frameTime;
    }
}

TEST_P(PropSpin, StopsAndKeepsItsAngleWhileSwitchedOff) {
    const SpinResult r = spin(GetParam(), 50, 1.0 / 60.0, true);
    EXPECT_TRUE(sameRotation(r.actual, r.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Props, PropSpin,
    ::testing::Values(SpinCase{"CopterBlade", true, false, {0.0f, 0.0f, 1.0f}, 25.0f},
                      SpinCase{"RotateAboutZ", false, true, {0.0f, 0.0f, 1.0f}, 30.0f},
                      SpinCase{"RotateAboutY", false, false, {0.0f, 1.0f, 0.0f}, 0.1f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::testing
