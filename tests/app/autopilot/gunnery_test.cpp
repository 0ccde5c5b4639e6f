/*
 * Checks the aiming logic on hand-made views of a single tower. First come the two readings it
 * rests on, the cannon's elevation from its pitch angle and where the arc ends relative to the
 * target, then the orders for turret, cannon and trigger that follow from them.
 */
#include <gtest/gtest.h>

#include "app/autopilot/gunnery.hpp"

namespace tb::autopilot {
namespace {

// A tower 40 units ahead along +z, 2 wide and 4 high, the muzzle 2 up looking straight at it.
GunView lookingAtTower() {
    GunView g;
    g.muzzle = {0, 2, 0};
    g.muzzleForward = {0, 0, 1};
    // The lowest and highest corners of the target's box, so its middle lies 40 units from the
    // muzzle along z.
    g.target = {{-1, 0, 39}, {1, 4, 41}};
    g.cannonPitch = 355;  // 5 degrees up
    g.arcEnd = {0, 2, 39};
    return g;
}

// Gives a level unit direction: 0 degrees is +z, straight at the tower, and positive angles swing
// towards +x, the muzzle's right.
Vec3 turnedBy(float degrees) {
    const float r = glm::radians(degrees);
    return {std::sin(r), 0, std::cos(r)};
}

TEST(Gunnery, ElevationReadsFromTheCannonsPitch) {
    EXPECT_FLOAT_EQ(cannonElevation(0), 0);
    // Pitch runs from 0 to 360 and falls as the barrel rises, so 359.5 means 0.5 degrees up, while
    // 10 means 10 degrees down.
    EXPECT_FLOAT_EQ(cannonElevation(359.5f), 0.5f);
    EXPECT_FLOAT_EQ(cannonElevation(331), 29);
    EXPECT_FLOAT_EQ(cannonElevation(10), -10);
}

TEST(Gunnery, TheArcsEndTellsShortFromOnFromLong) {
    GunView g = lookingAtTower();
    EXPECT_EQ(landingOf(g), ArcLanding::OnTarget);
    g.arcEnd = {0, 0, 30};
    EXPECT_EQ(landingOf(g), ArcLanding::Short);
    g.arcEnd = {0, 0, 60};
    EXPECT_EQ(landingOf(g), ArcLanding::Long);
    // Measured over the ground this end is about 40.1 from the muzzle, a little more than the 40
    // to the tower's middle, and it lies outside the box, so it counts as long.
    g.arcEnd = {3, 0, 40};  // beside the tower, as far off as it stands
    EXPECT_EQ(landingOf(g), ArcLanding::Long);
}

TEST(Gunnery, OrdersFollowWhereTheArcLands) {
    struct Case {
        const char* situation;
        Vec3 arcEnd;
        float pitch;
        float turnedRight;  // degrees the muzzle looks right of the tower
        // -1 turns left, 1 turns right and 0 stays; for the cannon, 1 raises and -1 lowers.
        int turret;
        int cannon;
        bool fire;
        bool outOfReach;
    };
    // Pitch 331, 29 degrees up, is the top of the cannon's travel and 0 the bottom; an arc that
    // needs more than that is out of reach. One degree off at 40 units is about 0.7 sideways,
    // inside the tower's half width of 1, so the cannon may work or fire while turning. Five
    // degrees is about 3.5, and the cannon waits.
    const Case cases[] = {
        {"on the tower: fire", {0, 2, 39}, 355, 0, 0, 0, true, false},
        {"short: raise", {0, 0, 30}, 355, 0, 0, 1, false, false},
        {"short with the cannon at the top: out of reach", {0, 0, 30}, 331, 0, 0, 0, false, true},
        {"long: lower", {0, 0, 60}, 355, 0, 0, -1, false, false},
        {"long with the cannon level: out of reach", {0, 0, 60}, 0, 0, 0, 0, false, true},
        {"looking right: turn left, the cannon waits", {0, 0, 30}, 355, 5, -1, 0, false, false},
        {"looking left: turn right", {0, 2, 39}, 355, -5, 1, 0, false, false},
        {"almost in line: turn on while raising", {0, 0, 30}, 355, 1, -1, 1, false, false},
        {"almost in line and on the tower: fire while turning",
         {0, 2, 39},
         355,
         1,
         -1,
         0,
         true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        GunView g = lookingAtTower();
        g.arcEnd = c.arcEnd;
        g.cannonPitch = c.pitch;
        // The arc's end is set separately and does not follow the turned muzzle, so a case can
        // have the arc on the tower while the muzzle looks away, and firing must still wait.
        g.muzzleForward = turnedBy(c.turnedRight);
        const GunOrder o = layGun(g);
        EXPECT_EQ(o.turret, c.turret);
        EXPECT_EQ(o.cannon, c.cannon);
        EXPECT_EQ(o.fire, c.fire);
        EXPECT_EQ(o.outOfReach, c.outOfReach);
    }
}

}  // namespace
}  // namespace tb::autopilot
