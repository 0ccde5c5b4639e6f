// Rewarded and interstitial ads: the wrapper's reports, the pause while an ad plays, the
// retries, and the rewards, against the local test-ad service of the menu world.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "game/flow/userdata.hpp"
#include "game/ui/AdsController.hpp"
#include "game/ui/AdsManager.hpp"
#include "game/ui/ShowReward.hpp"
#include "tests/game/support/ui_fixtures.hpp"

namespace game::testing {
namespace {

// Coarse steps keep the long tests affordable: 450 seconds take 4500 frames.
constexpr double kMinutesFrame = 0.1;  // for minutes of game time

// A launch with the ads objects of the game, their messages collected with their game time.
class AdsView {
public:
    // Failures and the subscription are set before boot, so the first initialisation already meets
    // the chosen failures and the start messages are collected. The profile starts with 100 money
    // and 1 bomb, the base for the sums checked below.
    explicit AdsView(tb::AdsFailures fail = {}) {
        world.ads().setFailures(fail);
        token_ = AdsManager::subscribeDebugLog(world.scene(), [this](const std::string& line) {
            messages.push_back({world.scene().clock().time(), line});
        });
        world.boot({{"AttackBonusLevel", 0}, {"UserMoney", 100}, {"BombCount", 1}});
    }
    // The callback holds this object's address. Unsubscribing in the destructor body, before any
    // member is destroyed, keeps the world's teardown from appending to a vector that is already
    // gone.
    ~AdsView() { AdsManager::unsubscribeDebugLog(world.scene(), token_); }

    AdsManager& manager() { return world.component<AdsManager>("Ads/AdsManager"); }
    AdsController& controller() { return world.component<AdsController>("Ads/AdsController"); }
    userdata& profile() { return world.component<userdata>("Profile"); }
    double timeScale() { return world.scene().clock().timeScale(); }
    double gameTime() { return world.scene().clock().time(); }

    // Matches any part of a line, so a bare placement name counts every message that mentions it,
    // whatever the event.
    std::size_t count(std::string_view text) const {
        return static_cast<std::size_t>(
            std::count_if(messages.begin(), messages.end(),
                          [&](const auto& m) { return m.second.find(text) != std::string::npos; }));
    }
    // Game times of the messages that contain `text`.
    std::vector<double> times(std::string_view text) const {
        std::vector<double> out;
        for (const auto& [t, line] : messages) {
            if (line.find(text) != std::string::npos) out.push_back(t);
        }
        return out;
    }
    // Real seconds pass until the ad on screen has played `seconds`.
    void watch(double seconds) {
        // The small tolerance absorbs rounding in the summed tick times. The guard bounds the loop
        // if the ad stops advancing; the helper then returns without reporting a failure itself.
        for (int guard = 0; world.ads().shownSeconds() + 1e-6 < seconds && guard < 100000; ++guard)
            world.ticks(1);
    }
    // A failed ASSERT in these helpers marks the test as failed but returns only from the helper,
    // so the calling test still runs on.
    void pressCorner() {
        ASSERT_TRUE(world.ads().showing());
        ASSERT_TRUE(world.tap("__test_ad/CornerControl"));
        world.ticks(2);
    }
    // The corner control before a rewarded ad's end, then the answer that gives up the reward.
    void closeEarly() {
        pressCorner();
        ASSERT_TRUE(world.ads().asking());
        ASSERT_TRUE(world.tap("__test_ad/Question/CloseNow"));
        world.ticks(2);
    }
    void untilShowing() {
        // Waits at most 1000 ticks; the assertion after the extra tick reports an ad that never
        // came or has already gone.
        for (int guard = 0; !world.ads().showing() && guard < 1000; ++guard)
            world.ticks(1);
        world.ticks(1);  // on screen, start reported
        ASSERT_TRUE(world.ads().showing());
    }

    MenuWorld world;
    std::vector<std::pair<double, std::string>> messages;

private:
    int token_ = 0;
};

TEST(Ads, EveryReportIsLoggedAndPausesOrResumesAsItSays) {
    using E = tb::AdsInitializationError;
    // The time scale is set before each report so that a wrong change shows: reports that should
    // pause start at 1, and those that should resume start at 0.
    struct Case {
        const char* name;
        double scaleBefore;
        std::function<void(AdsManager&)> report;
        const char* line;
        double scaleAfter;
    };
    const Case cases[] = {
        {"initialised", 1, [](AdsManager& m) { m.OnInitializationComplete(); }, "Init Success", 1},
        {"initialisation failed", 1,
         [](AdsManager& m) { m.OnInitializationFailed(E::InternalError, "no network"); },
         "Init Failed: [INTERNAL_ERROR]: no network", 1},
        {"loaded", 1, [](AdsManager& m) { m.OnAdLoaded("Rewarded_Android"); },
         "Load Success: Rewarded_Android", 1},
        {"interstitial failed to load", 0,
         [](AdsManager& m) {
             // The game is paused as soon as an interstitial is asked for, so a failed load has to
             // resume it; no show report would follow to do so.
             m.OnAdFailedToLoad("Interstitial_Android", tb::AdsLoadError::NoFill, "nothing");
         },
         "Load Failed: [NO_FILL:Interstitial_Android] nothing", 1},
        {"rewarded failed to load", 0,
         [](AdsManager& m) {
             // Loading a rewarded ad does not pause the game, so its failure must leave the scale
             // alone. Starting from 0 proves that it does not resume a pause made by something
             // else.
             m.OnAdFailedToLoad("Rewarded_Android", tb::AdsLoadError::Timeout, "slow");
         },
         "Load Failed: [TIMEOUT:Rewarded_Android] slow", 0},
        {"show start", 1, [](AdsManager& m) { m.OnShowStart("Rewarded_Android"); },
         "OnShowStart: Rewarded_Android", 0},
        {"show click", 0, [](AdsManager& m) { m.OnShowClick("Interstitial_Android"); },
         "OnShowClick: Interstitial_Android", 0},
        {"show failure", 0,
         [](AdsManager& m) {
             m.OnShowFailure("Rewarded_Android", tb::AdsShowError::NotReady, "not loaded");
         },
         "OnShowFailure: [NOT_READY]: not loaded", 1},
        {"show complete", 0,
         [](AdsManager& m) {
             m.OnShowComplete("Interstitial_Android", tb::AdsCompletionState::Skipped);
         },
         "OnShowComplete: [SKIPPED]: Interstitial_Android", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsView v;
        v.world.scene().clock().setTimeScale(c.scaleBefore);
        tb::LogCapture log;
        // Drops the messages of the boot, so the first one left belongs to the report under test.
        v.messages.clear();
        c.report(v.manager());
        ASSERT_FALSE(v.messages.empty());
        // Only the first message is compared, because handling a report may log more after it.
        EXPECT_EQ(v.messages.front().second, c.line);
        EXPECT_TRUE(log.contains(c.line)) << "the debug log gets every message too";
        EXPECT_EQ(v.timeScale(), c.scaleAfter);
    }
}

TEST(Ads, StartingSaysThePlatformIsSupportedAndInitialises) {
    AdsView v;
    // This line is logged during boot, which is why the view subscribes before booting.
    EXPECT_EQ(v.messages.at(0).second,
              v.world.ads().platformName() + " platform is supported by the ads service");
    v.world.seconds(0.2);
    EXPECT_TRUE(v.world.ads().initialized());
    EXPECT_EQ(v.count("Init Success"), 1u);
    EXPECT_TRUE(v.world.ads().testMode()) << "the deployment file asks for test ads";
}

TEST(Ads, AStartThatGoesWellLoadsTheRewardedAdOnceFiveSecondsIn) {
    AdsView v;
    // Runs far past the expected load at about 5 seconds, so a second load would be seen too.
    v.world.seconds(30);
    ASSERT_EQ(v.count("Init Success"), 1u);
    const std::vector<double> loads = v.times("Load Success: Rewarded_Android");
    ASSERT_EQ(loads.size(), 1u) << "not a second time when the service reports it has started";
    EXPECT_NEAR(loads.front(), AdsController::firstLoadDelay + MenuWorld::kLoadAnswer,
                kMenuTick + 1e-6);
}

TEST(Ads, AFailingInitialisationIsRetriedEveryTenSecondsUntilItWorks) {
    AdsView v({.init = true});
    // Attempts fall at about 0, 10, 20 and 30 seconds; stopping at 35 leaves the fifth still to
    // come.
    v.world.seconds(35);
    const std::vector<double> failures = v.times("Init Failed: [INTERNAL_ERROR]");
    ASSERT_EQ(failures.size(), 4u) << "at the start, then after 10, 20 and 30 seconds";
    // Each report comes the service's answer time after its attempt.
    for (std::size_t i = 1; i < failures.size(); ++i)
        EXPECT_NEAR(failures[i] - failures[i - 1], 10.0, MenuWorld::kInitAnswer + kMenuTick);
    // Cleared between two attempts: the one due at about 40 seconds succeeds within the next 10.
    v.world.ads().setFailures({});
    v.world.seconds(10);
    EXPECT_EQ(v.count("Init Success"), 1u);
    EXPECT_FALSE(v.manager().isScheduled("initializationAds")) << "success ends the retries";
    // Three more retry periods would reveal a timer that was still running.
    v.world.seconds(30);
    EXPECT_EQ(v.count("Init Failed"), 4u);
    EXPECT_EQ(v.count("Init Success"), 1u);
}

TEST(Ads, AnInterstitialPlaysEvery450SecondsOfGameTimeWithTheGamePaused) {
    AdsView v;
    // Stops one second short of the interval; the next 1.2 seconds cross it.
    v.world.run(449, kMinutesFrame);
    EXPECT_EQ(v.count("Interstitial_Android"), 0u);
    v.world.run(1.2, kMinutesFrame);
    EXPECT_EQ(v.timeScale(), 0.0) << "paused from the moment the interstitial is asked for";
    v.untilShowing();
    EXPECT_EQ(v.count("Load Success: Interstitial_Android"), 1u);
    EXPECT_EQ(v.count("OnShowStart: Interstitial_Android"), 1u);
    // Game time and money are noted under the pause, to show that the ad advances the one and a
    // skip pays nothing into the other only if the code goes wrong.
    const double pausedAt = v.gameTime();
    const int money = v.profile().money;
    v.watch(4);  // past the skip offer, on the real clock
    EXPECT_EQ(v.gameTime(), pausedAt) << "game time stands still while the ad plays";
    EXPECT_EQ(v.timeScale(), 0.0);
    v.pressCorner();  // skip
    EXPECT_EQ(v.count("OnShowComplete: [SKIPPED]: Interstitial_Android"), 1u);
    EXPECT_EQ(v.timeScale(), 1.0);
    EXPECT_FALSE(v.world.ads().showing());
    EXPECT_EQ(v.profile().money, money);
    EXPECT_EQ(v.count("Load Success: Rewarded_Android"), 1u)
        << "the one at 5 s; a finished interstitial loads no reward";
    // The next one comes 450 seconds of play after the first, the paused time not counted.
    v.world.run(448, kMinutesFrame);
    // The clock stood at about 450 during the ad, so 448 more seconds reach about 898, just short
    // of 900. The 2.5 seconds after that cross it.
    EXPECT_EQ(v.count("OnShowStart: Interstitial_Android"), 1u);
    v.world.run(2.5, kMinutesFrame);
    v.untilShowing();
    EXPECT_EQ(v.count("OnShowStart: Interstitial_Android"), 2u);
}

TEST(Ads, ASecondInitialisationReportStartsNoSecondInterstitialCycle) {
    AdsView v;
    v.world.seconds(1);
    // Repeats the report by hand about a second in; a second cycle started here would be due at
    // about 451 seconds of game time.
    v.manager().OnInitializationComplete();
    v.world.run(452, kMinutesFrame);
    v.untilShowing();
    v.watch(9);
    v.pressCorner();
    // The first ad held game time at about 450. Five more seconds carry it past 451, where a
    // second cycle would ask for its own ad.
    v.world.run(5, kMinutesFrame);
    EXPECT_EQ(v.count("Load Success: Interstitial_Android"), 1u);
    EXPECT_EQ(v.count("OnShowStart: Interstitial_Android"), 1u);
}

TEST(Ads, AWatchedRewardedAdPaysTheRewardsAskedFor) {
    struct Case {
        const char* name;
        bool money, bombs;
        int moneyAfter, bombsAfter;
    };
    // A money reward adds 250 to the starting 100, and a bomb reward adds 3 to the starting 1.
    const Case cases[] = {
        {"money", true, false, 350, 1},
        {"bombs", false, true, 100, 4},
        {"both asked before one ad", true, true, 350, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsView v;
        // The first load is asked for at 5 seconds; the extra half second leaves time for its
        // answer.
        v.world.seconds(5.5);  // the rewarded ad has loaded
        // With both set, the calls come without a tick between them, so one ad has to pay both.
        if (c.money) v.controller().CallMoneyReward();
        if (c.bombs) v.controller().CallBombReward();
        v.untilShowing();
        EXPECT_EQ(v.timeScale(), 0.0);
        v.watch(15);
        v.pressCorner();  // close after the end
        EXPECT_EQ(v.count("OnShowComplete: [COMPLETED]: Rewarded_Android"), 1u);
        EXPECT_EQ(v.profile().money, c.moneyAfter);
        EXPECT_EQ(v.profile().bombCount, c.bombsAfter);
        // Paying clears the requests; a flag left set would be paid again by the next completed
        // ad.
        EXPECT_FALSE(v.controller().moneyBool);
        EXPECT_FALSE(v.controller().bombBool);
        EXPECT_EQ(v.timeScale(), 1.0);
        v.world.seconds(0.5);
        EXPECT_TRUE(v.world.ads().isLoaded("Rewarded_Android")) << "the next one is loaded";
    }
}

TEST(Ads, ASkippedAdPaysNothingAndItsRewardWaitsForTheNextCompletedOne) {
    AdsView v;
    v.world.seconds(5.5);
    v.controller().CallMoneyReward();
    v.untilShowing();
    // Six of the fifteen seconds, so the corner control asks before closing and the reward is not
    // yet earned.
    v.watch(6);
    v.closeEarly();
    EXPECT_EQ(v.count("OnShowComplete: [SKIPPED]: Rewarded_Android"), 1u);
    EXPECT_EQ(v.profile().money, 100);
    EXPECT_TRUE(v.controller().moneyBool) << "left set by the skipped ad";
    v.world.seconds(0.5);
    // Only bombs are asked for this time. The money comes from the flag left by the skipped ad:
    // 100 + 250 = 350.
    v.controller().CallBombReward();
    v.untilShowing();
    v.watch(15);
    v.pressCorner();
    EXPECT_EQ(v.profile().money, 350) << "both rewards paid by the completed ad";
    EXPECT_EQ(v.profile().bombCount, 4);
}

// Calls CompleteAds directly with the id and result set by hand, so no ad has to play and results
// such as UNKNOWN can be tried.
TEST(Ads, OnlyACompletedRewardedAdPays) {
    struct Case {
        const char *id, *type;
        int moneyAfter;
        bool reloads;
    };
    const Case cases[] = {
        {"Rewarded_Android", "COMPLETED", 350, true},
        {"Rewarded_Android", "SKIPPED", 100, true},
        {"Rewarded_Android", "UNKNOWN", 100, true},
        {"Interstitial_Android", "COMPLETED", 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + c.type);
        AdsView v;
        v.world.seconds(5.5);
        // Taken after the first load, so the comparison below counts only a reload caused by
        // CompleteAds.
        const std::size_t loads = v.count("Load Success: Rewarded_Android");
        v.controller().moneyBool = true;
        ShowReward& reward = ShowReward::of(v.world.scene());
        reward.idStr = c.id;
        reward.TYPE = c.type;
        reward.CompleteAds();
        v.world.seconds(0.5);
        EXPECT_EQ(v.profile().money, c.moneyAfter);
        // Money still at 100 means nothing was paid, and then the request must stay set; at 350 it
        // must be cleared.
        EXPECT_EQ(v.controller().moneyBool, c.moneyAfter == 100);
        // Any finished rewarded ad is used up and needs a new load, even when it paid nothing; an
        // interstitial leaves the loaded one in place.
        EXPECT_EQ(v.count("Load Success: Rewarded_Android"), loads + (c.reloads ? 1 : 0));
    }
}

TEST(Ads, RewardsStopAtTheTopOfTheirRange) {
    constexpr int kTop = std::numeric_limits<int>::max();
    AdsView v;
    v.world.seconds(5.5);
    // Both values sit closer to the limit than the reward is large: 5 below it for 250 money and 1
    // below it for 3 bombs. A plain addition would overflow a signed int.
    v.profile().money = kTop - 5;
    v.profile().bombCount = kTop - 1;
    v.controller().moneyBool = true;
    v.controller().bombBool = true;
    ShowReward& reward = ShowReward::of(v.world.scene());
    reward.idStr = "Rewarded_Android";
    reward.TYPE = "COMPLETED";
    reward.CompleteAds();
    EXPECT_EQ(v.profile().money, kTop);
    EXPECT_EQ(v.profile().bombCount, kTop);
}

TEST(Ads, TheStoreButtonsPlayARewardedTestAdAndTheMoneyArrives) {
    AdsView v;
    // The panel must be active for its buttons to be found and tapped.
    v.world.object("SelectPanel").setActive(true);
    v.world.seconds(5.5);
    ASSERT_TRUE(v.world.tap("SelectPanel/TopBar/StoreButton"));
    v.world.seconds(0.5);
    ASSERT_TRUE(v.world.tap("SelectPanel/StorePanel/Card/MoneyReward", 1));
    v.untilShowing();
    EXPECT_EQ(v.world.text("__test_ad/Video/Title"), "TEST AD");
    EXPECT_EQ(v.world.text("__test_ad/Video/Countdown"), "Reward in 15 s");
    v.watch(15);
    EXPECT_EQ(v.world.text("__test_ad/Video/Countdown"), "Reward earned");
    v.pressCorner();
    // One more tick lets the money text catch up with the profile before it is read.
    v.world.ticks(1);
    EXPECT_EQ(v.world.text("SelectPanel/TopBar/Money/MoneyText"), "350");
}

TEST(Ads, AFailedRewardedLoadIsRetriedWithAGrowingDelay) {
    AdsView v({.load = true});
    // Interstitial loads fail as well, at about 450 and 900 seconds; the text searched for below
    // includes the placement, which keeps them out of the list.
    v.world.run(1150, kMinutesFrame);  // before the third interstitial
    std::vector<double> failures = v.times("Load Failed: [NO_FILL:Rewarded_Android]");
    // One first failure plus the seven waits checked below. Leaving out answer times, they fall at
    // 5, 15, 35, 75, 155, 315, 615 and 915 seconds.
    ASSERT_GE(failures.size(), 8u);
    // The load 5 s after start fails; the retries then wait 10, 20, 40, 80, 160, 300, 300
    // seconds.
    EXPECT_NEAR(failures[0], AdsController::firstLoadDelay + MenuWorld::kLoadAnswer, kMinutesFrame);
    // The delay doubles until the cap: 160 would become 320 but stops at 300, and stays there.
    const double waits[] = {10, 20, 40, 80, 160, 300, 300};
    for (std::size_t i = 0; i < std::size(waits); ++i) {
        // Each gap holds the wait and the service's answer time; the tolerance allows for both
        // being rounded to coarse frames.
        EXPECT_NEAR(failures[i + 1] - failures[i], waits[i] + MenuWorld::kLoadAnswer,
                    1.5 * kMinutesFrame)
            << "retry " << i;
    }
    v.world.ads().setFailures({});
    v.world.run(100, kMinutesFrame);  // the retry due 300 s after the one at about 917 s
    EXPECT_EQ(v.count("Load Success: Rewarded_Android"), 1u);
    // A success puts the delay back to its first value, so a later failure starts again with a
    // short wait.
    EXPECT_FLOAT_EQ(v.manager().rewardedRetryDelay(), AdsManager::firstRewardedRetryDelay);
}

TEST(Ads, ALoadMadeBeforeTheServiceStartedIsMadeAgainOnceItHas) {
    AdsView v({.init = true});
    // Initialisation failed at the start and is next tried at about 10 seconds, so the load at 5
    // seconds meets a service that has not started.
    v.world.seconds(6);
    EXPECT_EQ(v.count("Load Failed: [INITIALIZE_FAILED:Rewarded_Android]"), 1u);
    v.world.ads().setFailures({});
    // Reaches 11 seconds: past the second initialisation, but before the failed load's own retry
    // at about 15. A load seen here can only come from the service's start.
    v.world.seconds(5);
    EXPECT_EQ(v.count("Init Success"), 1u);
    EXPECT_EQ(v.count("Load Success: Rewarded_Android"), 1u);
    // Carries on to about 26 seconds, past the time the old retry would have fired.
    v.world.seconds(15);
    EXPECT_EQ(v.count("Load Success: Rewarded_Android"), 1u)
        << "that load takes the place of the failed one's retry";
    EXPECT_TRUE(v.world.ads().isLoaded("Rewarded_Android"));
}

TEST(Ads, AFailedShowResumesTheGameKeepsTheRewardAndLoadsAgain) {
    AdsView v({.show = true});
    v.world.seconds(5.5);
    v.controller().CallMoneyReward();
    // The show fails at once, so a few ticks are enough and no ad has to be watched.
    v.world.ticks(2);
    EXPECT_EQ(v.count("OnShowFailure: [VIDEO_PLAYER_ERROR]"), 1u);
    EXPECT_EQ(v.timeScale(), 1.0);
    // The request survives the failure, so the next completed ad can still pay it.
    EXPECT_TRUE(v.controller().moneyBool);
    EXPECT_TRUE(v.manager().isScheduled("LoadRewardedAd"));
    v.world.ads().setFailures({});
    // Just over the first retry delay of 10 seconds, with time left for the load to answer.
    v.world.seconds(11);
    EXPECT_TRUE(v.world.ads().isLoaded("Rewarded_Android"));
}

}  // namespace
}  // namespace game::testing
