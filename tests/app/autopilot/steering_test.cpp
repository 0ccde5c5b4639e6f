/*
 * Checks steering from the bottom up: first angles, then the keys chosen for a single pose, then a
 * follower that turns a route into keys over time. Angles are in degrees, positive to the right. A
 * RouteFollower is given its route and a start time, then stepped with a pose and a rising clock;
 * what it says about arriving or being stuck comes from those steps.
 */
#include <gtest/gtest.h>

#include "app/autopilot/steering.hpp"

namespace tb::autopilot {
namespace {

TEST(Steering, HeadingsTurnRightFromForward) {
    EXPECT_FLOAT_EQ(headingOf({0, 0, 1}), 0);
    EXPECT_FLOAT_EQ(headingOf({1, 0, 0}), 90);
    EXPECT_FLOAT_EQ(headingOf({-1, 0, 0}), -90);
    EXPECT_FLOAT_EQ(bearing({0, 0}, {0, -5}), 180);
    // The result is the signed short way round: from 170 to -170 is 20 to the right, not 340 to
    // the left.
    EXPECT_FLOAT_EQ(angleBetween(170, -170), 20);
    EXPECT_FLOAT_EQ(angleBetween(-170, 170), -20);
    EXPECT_FLOAT_EQ(angleBetween(10, 10), 0);
}

TEST(Steering, KeysBringTheTankRoundThenOn) {
    struct Case {
        const char* where;
        Vec2 target;
        DriveKeys keys;
    };
    const TankPose pose{{0, 0}, 0};
    // The target (2, 10) is about 11 degrees off, so the tank drives while it turns; (10, 2) is
    // about 79 degrees off, so it turns without driving.
    const Case cases[] = {
        {"straight ahead", {0, 10}, {true, false, false, false}},
        {"a little right", {2, 10}, {true, false, false, true}},
        {"a little left", {-2, 10}, {true, true, false, false}},
        {"well to the right", {10, 2}, {false, false, false, true}},
        {"behind on the left", {-1, -10}, {false, true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(keysTowards(pose, c.target), c.keys);
    }
    EXPECT_EQ(keysToFace(pose, 30, 2), (DriveKeys{false, false, false, true}));
    EXPECT_EQ(keysToFace(pose, 1, 2), DriveKeys{});
}

TEST(Steering, AFollowerArrivesAtTheEndOfItsRoute) {
    RouteFollower f;
    f.follow({{0, 0}, {0, 5}, {0, 10}}, 0);
    EXPECT_EQ(f.step({{0, 0}, 0}, 0.1), (DriveKeys{true, false, false, false}));
    EXPECT_FALSE(f.arrived());
    // One unit short of the last point already counts as arrived, and the middle point was never
    // stood on.
    EXPECT_EQ(f.step({{0, 9}, 0}, 1.0), DriveKeys{});
    EXPECT_TRUE(f.arrived());
    EXPECT_FALSE(f.stuck());
}

TEST(Steering, AFollowerThatMakesNoHeadwayIsStuck) {
    RouteFollower f;
    f.follow({{0, 0}, {0, 20}}, 0);
    const TankPose parked{{0, 0.2f}, 0};
    // The clock has to run past kStuckAfter with the pose unchanged before the follower may call
    // itself stuck.
    for (double t = 0; t < RouteFollower::kStuckAfter + 0.5; t += 0.1)
        f.step(parked, t);
    EXPECT_TRUE(f.stuck());
    RouteFollower moving;
    moving.follow({{0, 0}, {0, 40}}, 0);
    for (double t = 0; t < RouteFollower::kStuckAfter + 0.5; t += 0.1)
        moving.step({{0, static_cast<float>(t) * 5}, 0}, t);
    EXPECT_FALSE(moving.stuck());
}

}  // namespace
}  // namespace tb::autopilot
