// The start-up's steps: run in order, a step that has more to do called again, a failure ending
// the start-up where it happened, and the bar's share of the finished steps.
#include "app/start_up.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace tb {
namespace {

using Step = StartUp::Step;

// Three steps: "a" once, "b" in three calls, "c" once; each call is written into `calls`.
struct ThreeSteps {
    std::vector<std::string> calls;
    StartUp startUp;
    int bLeft = 3;

    explicit ThreeSteps(bool bFails = false) {
        startUp.add("a", [this]() -> Result<Step> {
            calls.push_back("a");
            return Step::Done;
        });
        startUp.add(
            "b",
            [this, bFails]() -> Result<Step> {
                calls.push_back("b");
                if (bFails && bLeft == 2) return fail("b broke");
                return --bLeft > 0 ? Step::More : Step::Done;
            },
            2.0);
        startUp.add("c", [this]() -> Result<Step> {
            calls.push_back("c");
            return Step::Done;
        });
    }
};

const std::vector<std::string> kAllCalls = {"a", "b", "b", "b", "c"};

TEST(StartUp, RunToEndCallsEveryStepInOrderUntilItIsDone) {
    ThreeSteps steps;
    steps.startUp.runToEnd();
    EXPECT_EQ(steps.calls, kAllCalls);
    EXPECT_TRUE(steps.startUp.finished());
    EXPECT_FALSE(steps.startUp.failed());
    EXPECT_EQ(steps.startUp.progress(), 1.0);
    EXPECT_EQ(steps.startUp.times()[1].calls, 3);
}

TEST(StartUp, ANoTimeBudgetRunsOneCallAndTheBarFollowsTheWeights) {
    ThreeSteps steps;
    // a (weight 1 of 4), b's three calls (2 more on its last), c (the last 1).
    const std::vector<double> expected = {0.25, 0.25, 0.25, 0.75, 1.0};
    std::vector<double> seen;
    while (!steps.startUp.run(std::chrono::seconds(0)))
        seen.push_back(steps.startUp.progress());
    seen.push_back(steps.startUp.progress());
    EXPECT_EQ(steps.calls, kAllCalls);
    EXPECT_EQ(seen, expected);
}

TEST(StartUp, AFailureStopsAtItsStepWithItsMessage) {
    ThreeSteps steps(true);
    steps.startUp.runToEnd();
    EXPECT_EQ(steps.calls, (std::vector<std::string>{"a", "b", "b"}));
    EXPECT_TRUE(steps.startUp.finished());
    EXPECT_TRUE(steps.startUp.failed());
    EXPECT_EQ(steps.startUp.error(), "b broke");
    EXPECT_EQ(steps.startUp.progress(), 0.25);
    // Further turns do nothing more.
    EXPECT_TRUE(steps.startUp.run(std::chrono::seconds(1)));
    EXPECT_EQ(steps.calls.size(), 3u);
}

TEST(StartUp, AFailureWithoutAMessageNamesItsStep) {
    StartUp startUp;
    startUp.add("the window", []() -> Result<Step> { return fail(""); });
    startUp.runToEnd();
    EXPECT_TRUE(startUp.failed());
    EXPECT_NE(startUp.error().find("the window"), std::string::npos) << startUp.error();
}

TEST(StartUp, ABudgetRunsStepsUntilItIsSpent) {
    ThreeSteps steps;
    EXPECT_TRUE(steps.startUp.run(std::chrono::hours(1)));
    EXPECT_EQ(steps.calls, kAllCalls);
}

}  // namespace
}  // namespace tb
