#pragma once
// The advertising service of this build: no network, no vendor. It knows the placements of its
// settings, "loads" them after a short delay and plays a full-screen test ad in the game's own
// window (test_ad_screen.hpp) on the unscaled clock, so it runs while the game is paused. A
// skippable ad can be skipped; a rewarded ad completes only when watched to the end, and closing
// it before then first asks (the video holds meanwhile) whether to give up the reward. Failures
// of each step can be forced (settings, command line, tests).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/ads_sdk.hpp"
#include "engine/ads/ads_settings.hpp"
#include "engine/ads/test_ad_screen.hpp"

namespace tb {

class LocalAdsSdk : public AdsSdk {
public:
    // Real seconds the service takes to answer.
    struct Delays {
        double initialize = 0.5;
        double load = 1.0;
    };

    explicit LocalAdsSdk(AdsSettings settings, Delays delays);
    explicit LocalAdsSdk(AdsSettings settings) : LocalAdsSdk(std::move(settings), Delays{}) {}
    ~LocalAdsSdk() override;
    LocalAdsSdk(const LocalAdsSdk&) = delete;
    LocalAdsSdk& operator=(const LocalAdsSdk&) = delete;

    void initialize(std::string_view gameId, bool testMode,
                    AdsInitializationListener& listener) override;
    void load(std::string_view placementId, AdsLoadListener& listener) override;
    void show(std::string_view placementId, AdsShowListener& listener) override;
    bool isSupported() const override { return true; }
    std::string platformName() const override;
    void update(Scene& scene) override;
    void forget(const AdsInitializationListener* init, const AdsLoadListener* load,
                const AdsShowListener* show) override;

    void setFailures(AdsFailures fail) { settings_.fail = fail; }
    bool initialized() const { return initialized_; }
    bool testMode() const { return testMode_; }
    bool isLoaded(std::string_view placementId) const;

    // The ad on screen, if any.
    bool showing() const { return show_.has_value(); }
    std::string showingPlacement() const { return show_ ? show_->placement.id : std::string(); }
    double shownSeconds() const { return show_ ? show_->elapsed : 0.0; }
    // The player's controls on it, as its buttons call them: the corner control (skip, or
    // close once watched) and a press on the ad itself.
    void pressCornerControl();
    void pressAd();
    // The question before a rewarded ad is closed early, and its two answers.
    static constexpr std::string_view kCloseQuestion = "Close the video and lose the reward?";
    bool asking() const { return show_ && show_->asking; }
    void keepWatching();
    void closeNow();

private:
    struct Report {
        double due;
        const void* listener;
        std::function<void()> deliver;
    };
    struct Show {
        AdsPlacement placement;
        AdsShowListener* listener;
        double elapsed = 0;
        bool started = false;  // on screen and reported
        bool asking = false;   // the close question is up; the video holds
        std::optional<AdsCompletionState> ending;
    };

    void post(double delay, const void* listener, std::function<void()> deliver);
    void deliverDue();
    void runShow(Scene& scene, double dt);
    bool watched() const;
    TestAdView viewNow() const;

    AdsSettings settings_;
    Delays delays_;
    double now_ = 0;  // unscaled time at the last update
    bool initialized_ = false;
    bool testMode_ = true;
    std::map<std::string, bool, std::less<>> loaded_;  // placement -> ready to show
    std::vector<Report> reports_;
    std::optional<Show> show_;
    std::unique_ptr<TestAdScreen::Handle> screen_;
    std::shared_ptr<LocalAdsSdk*> self_;  // the screen's buttons reach the service through it
};

}  // namespace tb
