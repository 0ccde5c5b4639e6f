/*
 * Drives the ads SDK for one scene and answers its callbacks. A successful initialization starts a
 * repeating interstitial cycle: ShowAds stops the game clock and loads, OnAdLoaded shows the ad,
 * and a failed load, a failed show or the end of the ad starts the clock again. Rewarded ads are
 * loaded ahead and shown on request; their failed loads are retried at growing delays, and
 * finished ones are reported through ShowReward.
 */
#include "game/ui/AdsManager.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/ads/ads_service.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "game/ui/ShowReward.hpp"

namespace game {

namespace {
std::string text(std::string_view s) {
    return std::string(s);
}
}  // namespace

void AdsManager::describe(tb::ClassBuilder<AdsManager>& b) {
    b.field("GAME_ID", &AdsManager::GAME_ID)
        .field("testMode", &AdsManager::testMode)
        .method("Initialize", &AdsManager::Initialize)
        .method("LoadRewardedAd", &AdsManager::LoadRewardedAd)
        .method("ShowRewardedAd", &AdsManager::ShowRewardedAd)
        .method("LoadNonRewardedAd", &AdsManager::LoadNonRewardedAd)
        .method("ShowNonRewardedAd", &AdsManager::ShowNonRewardedAd)
        .method("initializationAds", &AdsManager::initializationAds)
        .method("ShowAds", &AdsManager::ShowAds)
        .method("OnGameIDFieldChanged", &AdsManager::OnGameIDFieldChanged)
        .method("DebugLog", &AdsManager::DebugLog);
}

int AdsManager::subscribeDebugLog(tb::Scene& scene, DebugEvent handler) {
    return AdsDebugLog::of(scene).subscribe(std::move(handler));
}

void AdsManager::unsubscribeDebugLog(tb::Scene& scene, int token) {
    AdsDebugLog::of(scene).unsubscribe(token);
}

void AdsManager::Awake() {
    // The result is dropped: the call is there so that ShowReward exists when OnShowComplete looks
    // it up.
    ShowReward::of(scene());
    tb::AdsService* service = scene().system<tb::AdsService>();
    if (!service) {
        tb::log::warning("AdsManager on " + object().name() +
                         ": the scene has no ads service; no ads will be shown");
        return;
    }
    // Deployment settings: the game identifier and test mode belong to the build, not the scene.
    const tb::AdsSettings& settings = service->settings();
    // Without an identifier in the settings the scene's GAME_ID stays, while testMode is replaced
    // either way.
    if (settings.gameId) GAME_ID = *settings.gameId;
    testMode = settings.testModeOrDefault();
}

void AdsManager::OnDestroy() {
    // This component is the SDK's listener for initialization, loading and showing, hence the
    // three arguments; a callback after destruction would reach a dead object.
    if (tb::AdsSdk* s = sdk()) s->forget(this, this, this);
}

// Null when the scene has no ads service; callers test for it and then do nothing.
tb::AdsSdk* AdsManager::sdk() const {
    tb::AdsService* service = scene().system<tb::AdsService>();
    return service ? &service->sdk() : nullptr;
}

void AdsManager::setTimeScale(float scale) {
    scene().clock().setTimeScale(scale);
}

void AdsManager::DebugLog(std::string msg) {
    if (const AdsDebugLog* subscribers = scene().system<AdsDebugLog>()) subscribers->raise(msg);
    tb::log::info(msg);
}

void AdsManager::Initialize() {
    tb::AdsSdk* s = sdk();
    if (!s) return;
    if (s->isSupported()) DebugLog(s->platformName() + " platform is supported by the ads service");
    // The outcome arrives in OnInitializationComplete or OnInitializationFailed.
    s->initialize(GAME_ID, testMode, *this);
}

void AdsManager::LoadRewardedAd() {
    // Before initialization the request is noted as well as passed on, so OnInitializationComplete
    // can make it again.
    if (!initialized_) rewardedLoadOwed_ = true;
    if (tb::AdsSdk* s = sdk()) s->load(REWARDED_VIDEO_PLACEMENT, *this);
}

void AdsManager::ShowRewardedAd() {
    rewardedReady_ = false;  // a loaded ad is shown once
    if (tb::AdsSdk* s = sdk()) s->show(REWARDED_VIDEO_PLACEMENT, *this);
}

void AdsManager::LoadNonRewardedAd() {
    if (tb::AdsSdk* s = sdk()) s->load(VIDEO_PLACEMENT, *this);
}

void AdsManager::ShowNonRewardedAd() {
    if (tb::AdsSdk* s = sdk()) s->show(VIDEO_PLACEMENT, *this);
}

// The name under which OnInitializationFailed schedules its retries and OnInitializationComplete
// cancels them.
void AdsManager::initializationAds() {
    Initialize();
}

void AdsManager::ShowAds() {
    // The game stops when the load begins, not when the ad appears, so each way out of the cycle
    // must set the scale back to 1.
    setTimeScale(0);
    LoadNonRewardedAd();
}

void AdsManager::OnGameIDFieldChanged(std::string newInput) {
    GAME_ID = std::move(newInput);
}

void AdsManager::retryRewardedLater() {
    // A pending retry keeps its time, and the delay is not doubled for it.
    if (isScheduled("LoadRewardedAd")) return;
    schedule("LoadRewardedAd", rewardedRetryDelay_);
    // Doubled after use: following a successful load, the waits are the first delay, then two and
    // four times it, up to the longest.
    rewardedRetryDelay_ = std::min(rewardedRetryDelay_ * 2, longestRewardedRetryDelay);
}

void AdsManager::OnInitializationComplete() {
    DebugLog("Init Success");
    // A second success report must not start a second interstitial cycle.
    if (!isScheduled("ShowAds"))
        scheduleRepeating("ShowAds", interstitialPeriod, interstitialPeriod);
    cancelScheduled("initializationAds");
    initialized_ = true;
    // A start that went well loads its rewarded ad once, when the controller asks for it. Only
    // a load that failed or was asked for before the service was up is made again now, in
    // place of its pending retry.
    if (rewardedLoadOwed_) {
        // initialized_ is already true here, so the LoadRewardedAd below does not set this flag
        // again.
        rewardedLoadOwed_ = false;
        cancelScheduled("LoadRewardedAd");
        LoadRewardedAd();
    }
}

void AdsManager::OnInitializationFailed(tb::AdsInitializationError error,
                                        std::string_view message) {
    DebugLog("Init Failed: [" + text(tb::adsErrorName(error)) + "]: " + text(message));
    // Later failures find the repeating retry already running and must not add another.
    if (!isScheduled("initializationAds")) {
        scheduleRepeating("initializationAds", initializationRetryPeriod,
                          initializationRetryPeriod);
    }
}

void AdsManager::OnAdLoaded(std::string_view placementId) {
    DebugLog("Load Success: " + text(placementId));
    if (placementId == REWARDED_VIDEO_PLACEMENT) {
        // A success ends the run of failures, so the next one starts again from the shortest wait.
        rewardedRetryDelay_ = firstRewardedRetryDelay;
        rewardedLoadOwed_ = false;
        rewardedReady_ = true;
    }
    // The game is already halted for an interstitial, so it is shown at once; a rewarded ad waits
    // for the player's request.
    if (placementId == VIDEO_PLACEMENT) ShowNonRewardedAd();
}

void AdsManager::OnAdFailedToLoad(std::string_view placementId, tb::AdsLoadError error,
                                  std::string_view message) {
    DebugLog("Load Failed: [" + text(tb::adsErrorName(error)) + ":" + text(placementId) + "] " +
             text(message));
    // Undoes the stop made by ShowAds. A rewarded load never stopped the clock, so its failure
    // leaves the time scale alone.
    if (placementId == VIDEO_PLACEMENT) setTimeScale(1);
    if (placementId == REWARDED_VIDEO_PLACEMENT) {
        // If initialization succeeds while the retry is pending, this flag makes the load happen
        // at once instead.
        rewardedLoadOwed_ = true;
        retryRewardedLater();
    }
}

void AdsManager::OnShowStart(std::string_view placementId) {
    setTimeScale(0);
    DebugLog("OnShowStart: " + text(placementId));
}

void AdsManager::OnShowClick(std::string_view placementId) {
    DebugLog("OnShowClick: " + text(placementId));
}

void AdsManager::OnShowFailure(std::string_view placementId, tb::AdsShowError error,
                               std::string_view message) {
    DebugLog("OnShowFailure: [" + text(tb::adsErrorName(error)) + "]: " + text(message));
    setTimeScale(1);
    // ShowRewardedAd has already marked the ad as used, so another is loaded after the retry
    // delay.
    if (placementId == REWARDED_VIDEO_PLACEMENT) retryRewardedLater();
}

void AdsManager::OnShowComplete(std::string_view placementId, tb::AdsCompletionState state) {
    setTimeScale(1);
    const std::string stateName = text(tb::adsCompletionName(state));
    DebugLog("OnShowComplete: [" + stateName + "]: " + text(placementId));
    if (ShowReward* reward = scene().system<ShowReward>()) {
        // CompleteAds takes no arguments, so the placement and the state name must be stored
        // before it is called.
        reward->idStr = text(placementId);
        reward->TYPE = stateName;
        reward->CompleteAds();
    }
}

}  // namespace game
