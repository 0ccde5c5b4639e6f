/*
 * Turns a reward request into a rewarded ad, and a watched ad into money or bombs in the profile.
 * A request sets its flag and shows the ad; the report that reaches OnLevelShowReward pays what is
 * flagged and loads the next ad.
 */
#include "game/ui/AdsController.hpp"

#include "engine/core/saturating.hpp"
#include "engine/core/scene.hpp"
#include "game/flow/userdata.hpp"
#include "game/ui/AdsManager.hpp"
#include "game/ui/ShowReward.hpp"

namespace game {

void AdsController::describe(tb::ClassBuilder<AdsController>& b) {
    b.field("adsManager", &AdsController::adsManager)
        .field("moneyBool", &AdsController::moneyBool)
        .field("bombBool", &AdsController::bombBool)
        .field("RewardMoney", &AdsController::RewardMoney)
        .field("RewardBomb", &AdsController::RewardBomb)
        .field("data", &AdsController::data)
        .method("OnLevelStartLoad", &AdsController::OnLevelStartLoad)
        .method("OnLevelStartShow", &AdsController::OnLevelStartShow)
        .method("CallMoneyReward", &AdsController::CallMoneyReward)
        .method("CallBombReward", &AdsController::CallBombReward);
}

void AdsController::Awake() {
    // A manager set in the scene is kept; the search only fills an empty reference, before Start
    // uses it.
    if (!adsManager) adsManager = scene().findComponent<AdsManager>();
}

void AdsController::Start() {
    if (adsManager) adsManager->Initialize();
    ShowReward::of(scene()).AdsController = object();
    // If initialization is still running when this load is asked for, AdsManager notes it and
    // repeats it on success.
    schedule("OnLevelStartLoad", firstLoadDelay);
}

void AdsController::OnLevelStartLoad() {
    if (adsManager) adsManager->LoadRewardedAd();
}

void AdsController::OnLevelStartShow() {
    if (adsManager) adsManager->ShowRewardedAd();
}

void AdsController::CallMoneyReward() {
    moneyBool = true;
    OnLevelStartShow();
}

void AdsController::CallBombReward() {
    bombBool = true;
    OnLevelStartShow();
}

void AdsController::OnLevelShowReward(std::string id, std::string TYPE) {
    // Reports for the other placement neither pay nor reload.
    if (id != AdsManager::REWARDED_VIDEO_PLACEMENT) return;
    if (TYPE == "COMPLETED" && data) {
        if (moneyBool) {
            // Clearing the flag keeps the next completed ad from paying this request again.
            moneyBool = false;
            // At the top of the int range the sum stops at the limit instead of overflowing.
            data->money = tb::saturatingAdd(data->money, RewardMoney);
        }
        if (bombBool) {
            bombBool = false;
            data->bombCount = tb::saturatingAdd(data->bombCount, RewardBomb);
        }
    }
    if (adsManager) adsManager->LoadRewardedAd();
}

}  // namespace game
