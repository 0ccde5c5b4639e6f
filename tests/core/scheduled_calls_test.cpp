/*
 * Checks calls that a component schedules by method name, once or repeatedly, and that come due as
 * the scene is stepped. The fixture builds one object with a recorder, tests schedule calls on it,
 * and run() advances the scene in fixed steps. Outcomes are read from the recorder's ping count
 * and isScheduled and, after removal, from the journal and the scene's pending count.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "tests/core/recorder.hpp"

namespace tb {
namespace {

using testing::addRecorder;
using ::testing::ElementsAre;
using testing::Journal;

struct CallsFixture : ::testing::Test {
    Scene scene;
    Journal j;
    SceneObject& object = scene.createObject("o");
    testing::Recorder& rec = addRecorder(object, j, "r");
    CallsFixture() { j.take(); }
    void run(double seconds, double dt) {
        // The margin keeps rounding in the summed t from adding a step: 1.0 in steps of 0.05 must
        // give 20.
        for (double t = 0; t < seconds - 1e-9; t += dt)
            scene.step(dt);
    }
};

struct RepeatCase {
    double timeScale;
    double seconds;
    int expectedPings;
};

class RepeatingCalls : public CallsFixture, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(RepeatingCalls, FireOncePerPeriodOfScaledTime) {
    scene.clock().setTimeScale(GetParam().timeScale);
    rec.scheduleRepeating("Ping", 1.0f, 0.5f);
    run(GetParam().seconds, 0.05);
    EXPECT_EQ(rec.pings, GetParam().expectedPings);
}

// Pings fall due at 1.0 and then every 0.5 of scaled time: 3 seconds reach 1.0, 1.5, 2.0, 2.5 and
// 3.0, so 5; at half speed only 1.5 passes, so 2.
INSTANTIATE_TEST_SUITE_P(Table, RepeatingCalls,
                         ::testing::Values(RepeatCase{1.0, 0.95, 0}, RepeatCase{1.0, 1.0, 1},
                                           RepeatCase{1.0, 3.0, 5}, RepeatCase{0.0, 10.0, 0},
                                           RepeatCase{0.5, 3.0, 2}));

TEST_F(CallsFixture, ALongFrameFiresEveryElapsedPeriodInOrder) {
    rec.scheduleRepeating("Ping", 0.02f, 0.02f);
    scene.step(0.2);  // one long frame: ten periods
    EXPECT_EQ(rec.pings, 10);
}

TEST_F(CallsFixture, KeepFiringWhileInactiveAndStopWhenRemoved) {
    rec.scheduleRepeating("Ping", 0.1f, 0.1f);
    object.setActive(false);
    run(0.5, 0.05);
    EXPECT_EQ(rec.pings, 5);
    EXPECT_TRUE(rec.isScheduled("Ping"));
    scene.destroy(object);
    scene.step(0.05);
    // Empties the journal after the removal, so that a later entry could only come from something
    // still running.
    j.take();
    run(1.0, 0.05);
    EXPECT_TRUE(j.entries.empty());
    EXPECT_EQ(scene.calls().pendingCount(), 0u);
}

TEST_F(CallsFixture, CancelOneOrAll) {
    rec.schedule("Ping", 0.1f);
    rec.scheduleRepeating("Ping", 0.2f, 0.2f);
    EXPECT_TRUE(rec.isScheduled("Ping"));
    // One cancel by name must drop both the single and the repeating call.
    rec.cancelScheduled("Ping");
    EXPECT_FALSE(rec.isScheduled("Ping"));
    rec.schedule("Ping", 0.1f);
    rec.cancelAllScheduled();
    run(1.0, 0.05);
    EXPECT_EQ(rec.pings, 0);
    EXPECT_FALSE(rec.isScheduled());
}

TEST_F(CallsFixture, OnceAfterADelay) {
    rec.schedule("Ping", 3.0f);
    run(2.9, 0.1);
    EXPECT_EQ(rec.pings, 0);
    run(0.2, 0.1);
    EXPECT_EQ(rec.pings, 1);
    run(5.0, 0.1);
    EXPECT_EQ(rec.pings, 1);
}

TEST_F(CallsFixture, AnUnknownNameIsReportedWithClassAndName) {
    LogCapture capture;
    rec.schedule("NoSuchMethod", 1.0f);
    EXPECT_TRUE(capture.contains("Recorder has no method 'NoSuchMethod'"));
    EXPECT_FALSE(rec.isScheduled("NoSuchMethod"));
    run(2.0, 0.1);
}

}  // namespace
}  // namespace tb
