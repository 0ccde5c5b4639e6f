#pragma once
// The game's side of the advertising service: starts it, loads and shows the rewarded and the
// interstitial placements, receives every report, pauses the game while an ad plays and hands a
// finished ad to ShowReward. Every message goes to the log through DebugLog.
//
// Beyond the bare wrapper it keeps rewarded ads coming: a rewarded ad that fails to load or to
// show is loaded again after 10 s, then 20 s, 40 s... at most 5 minutes; a rewarded load that
// failed, or was asked for before the service had started, is made again once it has; and a
// second start report does not start a second interstitial cycle.
#include <string>
#include <string_view>

#include "engine/ads/ads_listeners.hpp"
#include "engine/core/reflection.hpp"
#include "game/ui/AdsDebugLog.hpp"

namespace tb {
class AdsSdk;
}

namespace game {

class AdsManager : public tb::ComponentOf<AdsManager>,
                   public tb::AdsInitializationListener,
                   public tb::AdsLoadListener,
                   public tb::AdsShowListener {
public:
    // Taken from the deployment settings when the scene starts (see Awake).
    std::string GAME_ID;
    static constexpr std::string_view VIDEO_PLACEMENT = "Interstitial_Android";
    static constexpr std::string_view REWARDED_VIDEO_PLACEMENT = "Rewarded_Android";
    bool testMode = false;

    static constexpr float interstitialPeriod = 450.0f;
    static constexpr float initializationRetryPeriod = 10.0f;
    static constexpr float firstRewardedRetryDelay = 10.0f;
    static constexpr float longestRewardedRetryDelay = 300.0f;

    static void describe(tb::ClassBuilder<AdsManager>& b);

    // Raised with every debug message of the wrappers of `scene`. Subscribing gives a token to
    // unsubscribe.
    static int subscribeDebugLog(tb::Scene& scene, DebugEvent handler);
    static void unsubscribeDebugLog(tb::Scene& scene, int token);

    // Takes the game identifier and test mode of the deployment from the scene's ads service,
    // and makes the scene's ShowReward hand-off for the reports to come.
    void Awake() override;
    // Reports still owed to a removed wrapper are dropped.
    void OnDestroy() override;

    void Initialize();
    void LoadRewardedAd();
    void ShowRewardedAd();
    void LoadNonRewardedAd();
    void ShowNonRewardedAd();
    void initializationAds();
    void ShowAds();
    void OnGameIDFieldChanged(std::string newInput);
    void DebugLog(std::string msg);

    void OnInitializationComplete() override;
    void OnInitializationFailed(tb::AdsInitializationError error,
                                std::string_view message) override;
    void OnAdLoaded(std::string_view placementId) override;
    void OnAdFailedToLoad(std::string_view placementId, tb::AdsLoadError error,
                          std::string_view message) override;
    void OnShowStart(std::string_view placementId) override;
    void OnShowClick(std::string_view placementId) override;
    void OnShowFailure(std::string_view placementId, tb::AdsShowError error,
                       std::string_view message) override;
    void OnShowComplete(std::string_view placementId, tb::AdsCompletionState state) override;

    // A rewarded ad is loaded and not yet asked for: a reward button would show it now.
    bool rewardedReady() const { return rewardedReady_; }
    // The delay before the next reload of a failed rewarded ad.
    float rewardedRetryDelay() const { return rewardedRetryDelay_; }

private:
    tb::AdsSdk* sdk() const;
    void retryRewardedLater();
    void setTimeScale(float scale);

    float rewardedRetryDelay_ = firstRewardedRetryDelay;
    bool initialized_ = false;
    // A rewarded load failed or came too early, and no rewarded ad has loaded since.
    bool rewardedLoadOwed_ = false;
    bool rewardedReady_ = false;
};

}  // namespace game
