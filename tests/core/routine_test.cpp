/*
 * Starts coroutines on a Sequencer component and checks from a shared log of strings when they
 * resume. startRoutine runs a routine up to its first co_await inside the call, and scene.step
 * drives it from there. The other tests end a routine early, by deactivating or removing its
 * object or by its id, and check that nothing more is logged.
 */
#include "engine/core/routine.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/scene.hpp"

namespace tb {
namespace {

using ::testing::ElementsAre;

// Steps through a loading text the way the game's sequences do, and counts frames at the end.
class Sequencer : public ComponentOf<Sequencer> {
public:
    // The routines write through this unchecked, so it must be set before one is started.
    std::vector<std::string>* log = nullptr;

    TimedRoutine textSteps() {
        log->push_back("Loading");
        co_await WaitSeconds{1.0f};
        log->push_back("Loading.");
        co_await NextFrame{};
        log->push_back("frame later");
        co_await WaitSeconds{1.0f};
        log->push_back("Loading..");
    }
    TimedRoutine endOfFrames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await EndOfFrame{};
            log->push_back("eof " + std::to_string(scene().clock().frameCount()));
        }
    }
    TimedRoutine realTimeWait() {
        co_await WaitRealSeconds{0.5f};
        log->push_back("real");
    }
    TimedRoutine selfDeactivating() {
        log->push_back("before");
        // The routine is still running when its object goes inactive. It carries on to the
        // co_await below and is not resumed after that.
        object().setActive(false);
        co_await NextFrame{};
        log->push_back("never");
    }
};

struct RoutineFixture : ::testing::Test {
    Scene scene;
    std::vector<std::string> log;
    SceneObject& object = scene.createObject("o");
    // Members are initialised in the order they are declared, so this must stay below scene, log
    // and object, which the lambda uses.
    Sequencer& seq = [this]() -> Sequencer& {
        auto& s = object.addComponent<Sequencer>();
        s.log = &log;
        return s;
    }();

    // Runs frames of `dt` until `seconds` of game time have passed.
    void run(double seconds, double dt = 0.1) {
        // The small margin absorbs rounding: ten additions of 0.1 come to slightly less than 1.0,
        // and without it run(1.0) would take an eleventh frame.
        for (double t = 0; t < seconds - 1e-9; t += dt)
            scene.step(dt);
    }
};

TEST_F(RoutineFixture, FirstStepRunsAtOnceAndWaitsFollowGameTime) {
    seq.startRoutine(seq.textSteps());
    EXPECT_THAT(log, ElementsAre("Loading"));
    // Nine frames make 0.9 s, short of the one-second wait; the tenth, in the next run, completes
    // it.
    run(0.9);
    EXPECT_THAT(log, ElementsAre("Loading"));
    run(0.1);
    EXPECT_THAT(log, ElementsAre("Loading", "Loading."));
    run(0.1);
    EXPECT_THAT(log, ElementsAre("Loading", "Loading.", "frame later"));
    run(1.0);
    EXPECT_THAT(log, ElementsAre("Loading", "Loading.", "frame later", "Loading.."));
    EXPECT_EQ(scene.routines().runningCount(), 0u);
}

TEST_F(RoutineFixture, TimeScaleZeroFreezesScaledWaitsButNotRealOnes) {
    seq.startRoutine(seq.textSteps());
    seq.startRoutine(seq.realTimeWait());
    scene.clock().setTimeScale(0);
    // Twenty frames pass in real time, enough for the 0.5 s real wait, while the scaled wait gains
    // nothing and still needs its full second afterwards.
    run(2.0);
    EXPECT_THAT(log, ElementsAre("Loading", "real"));
    scene.clock().setTimeScale(1);
    run(1.0);
    EXPECT_THAT(log, ElementsAre("Loading", "real", "Loading."));
}

TEST_F(RoutineFixture, DeactivationEndsTheRoutineForGood) {
    seq.startRoutine(seq.textSteps());
    object.setActive(false);
    // Activating the object again does not revive the routine, though the run is long enough to
    // finish it.
    object.setActive(true);
    run(3.0);
    EXPECT_THAT(log, ElementsAre("Loading"));
    EXPECT_EQ(scene.routines().runningCount(), 0u);
}

TEST_F(RoutineFixture, DisablingOnlyTheComponentKeepsItRunning) {
    seq.startRoutine(seq.textSteps());
    seq.setEnabled(false);
    run(1.0);
    EXPECT_THAT(log, ElementsAre("Loading", "Loading."));
}

TEST_F(RoutineFixture, RemovalEndsTheRoutine) {
    seq.startRoutine(seq.textSteps());
    // The object goes at the end of the first 0.1 s frame, well before the one-second wait is
    // over.
    scene.destroy(object);
    run(3.0);
    EXPECT_THAT(log, ElementsAre("Loading"));
}

TEST_F(RoutineFixture, ARoutineThatDeactivatesItsOwnObjectStopsCleanly) {
    seq.startRoutine(seq.selfDeactivating());
    run(1.0);
    EXPECT_THAT(log, ElementsAre("before"));
    EXPECT_EQ(scene.routines().runningCount(), 0u);
}

TEST_F(RoutineFixture, EndOfFrameResumesOncePerFrame) {
    seq.startRoutine(seq.endOfFrames(3));
    scene.step(0.02);
    scene.step(0.02);
    scene.step(0.02);
    EXPECT_THAT(log, ElementsAre("eof 1", "eof 2", "eof 3"));
}

TEST_F(RoutineFixture, StartingOnAnInactiveObjectDoesNothing) {
    object.setActive(false);
    // An id of 0 means no routine was started; not even the text before the first co_await is
    // logged.
    EXPECT_EQ(seq.startRoutine(seq.textSteps()), 0u);
    EXPECT_TRUE(log.empty());
}

TEST_F(RoutineFixture, StopRoutineEndsOnlyThatOne) {
    const RoutineId first = seq.startRoutine(seq.textSteps());
    seq.startRoutine(seq.realTimeWait());
    // "Loading" is already in the log by now, as the first part ran inside startRoutine; only the
    // later texts are prevented.
    seq.stopRoutine(first);
    run(2.0);
    EXPECT_THAT(log, ElementsAre("Loading", "real"));
}

}  // namespace
}  // namespace tb
