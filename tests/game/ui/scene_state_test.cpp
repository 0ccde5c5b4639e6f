// Two scenes in one process share nothing of the game's state: each has its own shared audio
// sources, its own ad hand-off and its own ads debug subscribers.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_source.hpp"
#include "game/flow/userdata.hpp"
#include "game/shared/soundCall.hpp"
#include "game/ui/AdsController.hpp"
#include "game/ui/AdsManager.hpp"
#include "game/ui/ShowReward.hpp"
#include "tests/game/support/ui_fixtures.hpp"

namespace game::testing {
namespace {

// Boots two complete menu worlds side by side, so a test can change one and look for traces of it
// in the other. Both stay alive for the whole test, so any state kept per process instead of per
// scene would show up.
class TwoScenes : public ::testing::Test {
protected:
    TwoScenes() {
        first.boot();
        second.boot();
    }
    static userdata& profile(MenuWorld& w) { return w.component<userdata>("Profile"); }
    static AdsController& ads(MenuWorld& w) {
        return w.component<AdsController>("Ads/AdsController");
    }

    MenuWorld first;
    MenuWorld second;
};

TEST_F(TwoScenes, EachPlaysItsOwnSources) {
    // Walks the whole sound table, so a slot added there later is checked too.
    for (const SoundSlot& slot : soundTable) {
        SCOPED_TRACE(std::string(slot.name));
        const tb::AudioSource* mine = soundCall::of(first.scene()).source(slot.sound);
        const tb::AudioSource* theirs = soundCall::of(second.scene()).source(slot.sound);
        ASSERT_TRUE(mine && theirs);
        // Two non-null sources could still be one shared object; the scene each belongs to tells
        // them apart.
        EXPECT_EQ(&mine->scene(), &first.scene());
        EXPECT_EQ(&theirs->scene(), &second.scene());
    }
    soundCall::play(first.scene(), Sound::tankForwardSound);
    EXPECT_TRUE(soundCall::of(first.scene()).source(Sound::tankForwardSound)->isPlaying());
    EXPECT_FALSE(soundCall::of(second.scene()).source(Sound::tankForwardSound)->isPlaying());
}

TEST_F(TwoScenes, ASceneWithoutSoundSettingsPlaysNothingOfAnother) {
    tb::Scene bare;
    soundCall::play(bare, Sound::tankForwardSound);
    EXPECT_FALSE(bare.system<soundCall>()) << "playing makes no registry";
    EXPECT_FALSE(soundCall::of(first.scene()).source(Sound::tankForwardSound)->isPlaying());
    // Looking up the registry of a bare scene still gives something to ask, and it answers with no
    // source.
    EXPECT_FALSE(soundCall::of(bare).source(Sound::tankForwardSound));
}

TEST_F(TwoScenes, AFinishedAdRewardsOnlyItsOwnScene) {
    first.seconds(5.5);
    second.seconds(5.5);
    const int firstMoney = profile(first).money;
    const int secondMoney = profile(second).money;
    // A reward is left pending in both scenes, so a payout reaching the wrong one would change its
    // money or clear its flag.
    ads(first).moneyBool = true;
    ads(second).moneyBool = true;
    ShowReward& reward = ShowReward::of(first.scene());
    reward.idStr = "Rewarded_Android";
    reward.TYPE = "COMPLETED";
    reward.CompleteAds();
    EXPECT_EQ(profile(first).money, firstMoney + ads(first).RewardMoney);
    EXPECT_FALSE(ads(first).moneyBool);
    EXPECT_EQ(profile(second).money, secondMoney);
    EXPECT_TRUE(ads(second).moneyBool) << "the other scene's reward is still pending";
    EXPECT_TRUE(ShowReward::of(second.scene()).idStr.empty());
}

TEST_F(TwoScenes, ADebugSubscriberHearsOnlyItsOwnScene) {
    int heard = 0;
    const int token =
        AdsManager::subscribeDebugLog(first.scene(), [&](const std::string&) { ++heard; });
    second.component<AdsManager>("Ads/AdsManager").DebugLog("from the second scene");
    EXPECT_EQ(heard, 0);
    // The first scene's own line proves the subscription works, so the zero above was not a dead
    // subscriber.
    first.component<AdsManager>("Ads/AdsManager").DebugLog("from the first scene");
    EXPECT_EQ(heard, 1);
    // The callback holds a reference to the local counter, so it is removed before the counter
    // goes away.
    AdsManager::unsubscribeDebugLog(first.scene(), token);
}

}  // namespace
}  // namespace game::testing
