/*
 * Plays the advertising service inside the process: requests post timed reports, and update()
 * delivers those due before it moves the ad on screen on. The steps build on each other: a load
 * needs the initialisation's report delivered, a show needs the load's, and a show uses up its
 * load. Presses of the ad's close controls leave marks in show_ that a later runShow acts on. Time
 * is the scene's unscaled clock as of the last update.
 */
#include "engine/ads/local_ads_sdk.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

#include "engine/core/scene.hpp"
#include "engine/platform/platform_name.hpp"

namespace tb {

namespace {
std::string forced(std::string_view what) {
    return std::string(what) + " (failure forced by the ads settings)";
}
}  // namespace

LocalAdsSdk::LocalAdsSdk(AdsSettings settings, Delays delays)
    : settings_(std::move(settings)),
      delays_(delays),
      self_(std::make_shared<LocalAdsSdk*>(this)) {}

LocalAdsSdk::~LocalAdsSdk() = default;

std::string LocalAdsSdk::platformName() const {
    return tb::platformName();
}

void LocalAdsSdk::post(double delay, const void* listener, std::function<void()> deliver) {
    // The due time counts from the last update, so a delay of 0 means the next delivery, not this
    // call. The listener's address is kept as the key by which forget() finds the report.
    reports_.push_back({now_ + delay, listener, std::move(deliver)});
}

void LocalAdsSdk::initialize(std::string_view gameId, bool testMode,
                             AdsInitializationListener& listener) {
    testMode_ = testMode;
    AdsInitializationListener* l = &listener;
    // The forced failure is tested first, so it is reported even when the identifier is empty too.
    if (settings_.fail.init) {
        post(delays_.initialize, l, [l] {
            l->OnInitializationFailed(AdsInitializationError::InternalError,
                                      forced("the ads service could not start"));
        });
    } else if (gameId.empty()) {
        post(delays_.initialize, l, [l] {
            l->OnInitializationFailed(AdsInitializationError::InvalidArgument,
                                      "no game identifier is set (gameId in assets/ads.jsonc or "
                                      "--ads-game-id)");
        });
    } else {
        post(delays_.initialize, l, [this, l] {
            // Set on delivery, not on request: a load or show asked for in between is told the
            // service is not initialised.
            initialized_ = true;
            l->OnInitializationComplete();
        });
    }
}

void LocalAdsSdk::load(std::string_view placementId, AdsLoadListener& listener) {
    AdsLoadListener* l = &listener;
    // The reports run after this call, when the caller's view may be gone, so they carry their own
    // copy of the id.
    std::string id(placementId);
    auto fail = [&](double delay, AdsLoadError error, std::string message) {
        post(delay, l, [l, id, error, message] { l->OnAdFailedToLoad(id, error, message); });
    };
    // An unknown placement is reported before a missing initialisation here; show() tests them the
    // other way round.
    if (!settings_.placement(id)) {
        fail(0, AdsLoadError::InvalidArgument, "no placement named " + id);
    } else if (!initialized_) {
        fail(0, AdsLoadError::Initialization, "the ads service is not initialised yet");
    } else if (settings_.fail.load) {
        fail(delays_.load, AdsLoadError::NoFill, forced("no test ad to fill " + id));
    } else {
        post(delays_.load, l, [this, l, id] {
            // The ad counts as loaded from this moment. If forget() drops the report first, the
            // placement stays unloaded.
            loaded_[id] = true;
            l->OnAdLoaded(id);
        });
    }
}

void LocalAdsSdk::show(std::string_view placementId, AdsShowListener& listener) {
    AdsShowListener* l = &listener;
    std::string id(placementId);
    auto fail = [&](AdsShowError error, std::string message) {
        post(0, l, [l, id, error, message] { l->OnShowFailure(id, error, message); });
    };
    const AdsPlacement* placement = settings_.placement(id);
    if (!initialized_) {
        fail(AdsShowError::NotInitialized, "the ads service is not initialised yet");
    } else if (show_) {
        fail(AdsShowError::AlreadyShowing, "an ad is already on screen");
    } else if (!placement) {
        fail(AdsShowError::InvalidArgument, "no placement named " + id);
    } else if (!isLoaded(id)) {
        fail(AdsShowError::NotReady, id + " is not loaded");
    } else if (settings_.fail.show) {
        // A forced failure uses up the load as well, so another try needs a new load().
        loaded_[id] = false;
        fail(AdsShowError::VideoPlayerError, forced("the test video could not play"));
    } else {
        loaded_[id] = false;
        // Nothing is drawn yet: the next runShow opens the screen. When a report being delivered
        // asks for the show, that is still in the same update.
        show_ = Show{*placement, l, 0.0, false, false, std::nullopt};
    }
}

bool LocalAdsSdk::isLoaded(std::string_view placementId) const {
    auto it = loaded_.find(placementId);
    return it != loaded_.end() && it->second;
}

void LocalAdsSdk::forget(const AdsInitializationListener* init, const AdsLoadListener* load,
                         const AdsShowListener* show) {
    // An object with several roles may have a different address for each, so each role is compared
    // by its own pointer, as it was posted.
    const std::array<const void*, 3> gone = {init, load, show};
    std::erase_if(reports_, [&](const Report& r) {
        return std::find(gone.begin(), gone.end(), r.listener) != gone.end();
    });
    // The ad itself stays up and runs to its end, with nobody to report to.
    if (show_ && show_->listener == show) show_->listener = nullptr;
}

void LocalAdsSdk::update(Scene& scene) {
    const double previous = now_;
    now_ = scene.clock().unscaledTime();
    // Reports go first, so a show they ask for opens in this update, and a click is reported
    // before the end of its ad.
    deliverDue();
    runShow(scene, now_ - previous);
}

void LocalAdsSdk::deliverDue() {
    // A report may ask for more (a loaded interstitial is shown at once): those wait for the
    // next turn, and the list may grow while the due ones run.
    std::vector<Report> due;
    // Moves the due reports behind the waiting ones and keeps the posting order in both groups. At
    // time 5, reports due at 4.9, 6 and 5 leave the 6 waiting and deliver 4.9, then 5.
    auto split = std::stable_partition(reports_.begin(), reports_.end(),
                                       [&](const Report& r) { return r.due > now_ + 1e-9; });
    std::move(split, reports_.end(), std::back_inserter(due));
    reports_.erase(split, reports_.end());
    for (Report& r : due)
        r.deliver();
}

bool LocalAdsSdk::watched() const {
    // The small margin absorbs rounding in the summed frame times. An ad of 0 seconds is watched
    // from the start.
    return show_ && show_->elapsed + 1e-6 >= show_->placement.seconds;
}

TestAdView LocalAdsSdk::viewNow() const {
    TestAdView view;
    // Needs a running show; runShow calls it only while show_ is set.
    const Show& s = *show_;
    view.title = testMode_ ? "TEST AD" : "AD";
    if (s.asking) view.question = kCloseQuestion;
    const double left = std::max(0.0, s.placement.seconds - s.elapsed);
    // Rounds up, so 14.2 s left reads "15 s" and 0 appears only at the end. The margin keeps a
    // hair over 14 from reading 15.
    const std::string seconds = std::to_string(static_cast<int>(std::ceil(left - 1e-6))) + " s";
    const bool done = watched();
    if (s.placement.rewarded) {
        view.countdown = done ? "Reward earned" : "Reward in " + seconds;
        view.control = "Close";
    } else {
        view.countdown = done ? "Thanks for watching" : "Ad ends in " + seconds;
        if (done) {
            view.control = "Close";
        } else if (s.elapsed + 1e-6 >= s.placement.skipAfter) {
            view.control = "Skip";
        }
    }
    // An ad of no length shows a full bar instead of dividing by 0.
    view.progress = s.placement.seconds > 0
                        ? static_cast<float>(std::min(1.0, s.elapsed / s.placement.seconds))
                        : 1.0f;
    return view;
}

void LocalAdsSdk::runShow(Scene& scene, double dt) {
    if (!show_) return;
    Show& s = *show_;
    if (!s.started) {
        s.started = true;
        // The screen's callbacks hold a weak reference: once the service is destroyed, lock()
        // gives null and a press does nothing.
        std::weak_ptr<LocalAdsSdk*> self = self_;
        screen_ = std::make_unique<TestAdScreen::Handle>(
            scene, viewNow(),
            [self] {
                if (auto sdk = self.lock()) (*sdk)->pressCornerControl();
            },
            [self] {
                if (auto sdk = self.lock()) (*sdk)->pressAd();
            },
            [self] {
                if (auto sdk = self.lock()) (*sdk)->keepWatching();
            },
            [self] {
                if (auto sdk = self.lock()) (*sdk)->closeNow();
            });
        if (s.listener) s.listener->OnShowStart(s.placement.id);
        return;
    }
    if (s.ending) {
        // The reset below destroys what s refers to, so the report's values are copied out first.
        // show_ is emptied before the report, so a listener may ask for the next ad from inside it
        // without getting AlreadyShowing.
        const AdsCompletionState state = *s.ending;
        const std::string id = s.placement.id;
        AdsShowListener* listener = s.listener;
        screen_->close();
        screen_.reset();
        show_.reset();
        if (listener) listener->OnShowComplete(id, state);
        return;
    }
    // The ad's time stands still while the close question is up. The cap stops a long frame from
    // overshooting: 14 s plus 3 s of a 15 s ad gives 15.
    if (!s.asking) s.elapsed = std::min<double>(s.elapsed + dt, s.placement.seconds);
    screen_->refresh(viewNow());
}

// Marks the ending and leaves the closing to runShow, so the screen is not destroyed from within
// its own callback. Once an ending is set, further presses change nothing.
void LocalAdsSdk::pressCornerControl() {
    if (!show_ || !show_->started || show_->ending) return;
    const AdsPlacement& p = show_->placement;
    if (watched()) {
        show_->ending = AdsCompletionState::Completed;
    } else if (p.rewarded) {
        // Closing a rewarded ad early gives up the reward: asked first.
        show_->asking = true;
    } else if (show_->elapsed + 1e-6 >= p.skipAfter) {
        show_->ending = AdsCompletionState::Skipped;
    }
}

void LocalAdsSdk::keepWatching() {
    if (show_) show_->asking = false;
}

void LocalAdsSdk::closeNow() {
    // Counts only as the answer to an open question; the rewarded ad then ends as Skipped, not
    // Completed.
    if (!show_ || !show_->asking || show_->ending) return;
    show_->asking = false;
    show_->ending = AdsCompletionState::Skipped;
}

void LocalAdsSdk::pressAd() {
    if (!show_ || !show_->started || show_->asking || !show_->listener) return;
    AdsShowListener* l = show_->listener;
    std::string id = show_->placement.id;
    // Posted rather than called, so the listener hears of it in the next delivery and not inside
    // the press. The ad plays on.
    post(0, l, [l, id] { l->OnShowClick(id); });
}

}  // namespace tb
