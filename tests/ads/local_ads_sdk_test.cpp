/*
 * Runs the local ads service inside a real scene with UI routing and compares what it reports,
 * line by line. Service owns the scene, the ads service and a Recorder; frames() moves time on,
 * ready() brings the service to the point where ads are loaded, and tap() presses parts of the ad
 * through the UI system. Answers and the effects of taps arrive in a later update, so the tests
 * run at least one frame before they look at a report.
 */
#include "engine/ads/local_ads_sdk.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_components.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/ui/ui_text.hpp"

namespace tb {
namespace {

// Writes every report as one line.
struct Recorder : AdsInitializationListener, AdsLoadListener, AdsShowListener {
    std::vector<std::string> lines;
    void OnInitializationComplete() override { lines.push_back("init ok"); }
    // Start failures keep their message in the line, while the load and show failures below drop
    // it, so expected lines for those end with the error name.
    void OnInitializationFailed(AdsInitializationError e, std::string_view m) override {
        lines.push_back("init failed " + std::string(adsErrorName(e)) + " " + std::string(m));
    }
    void OnAdLoaded(std::string_view p) override { lines.push_back("loaded " + std::string(p)); }
    void OnAdFailedToLoad(std::string_view p, AdsLoadError e, std::string_view) override {
        lines.push_back("load failed " + std::string(p) + " " + std::string(adsErrorName(e)));
    }
    void OnShowStart(std::string_view p) override { lines.push_back("start " + std::string(p)); }
    void OnShowClick(std::string_view p) override { lines.push_back("click " + std::string(p)); }
    void OnShowFailure(std::string_view p, AdsShowError e, std::string_view) override {
        lines.push_back("show failed " + std::string(p) + " " + std::string(adsErrorName(e)));
    }
    void OnShowComplete(std::string_view p, AdsCompletionState s) override {
        lines.push_back("complete " + std::string(p) + " " + std::string(adsCompletionName(s)));
    }
    // With nothing recorded this gives an empty text, so a missing report fails the comparison
    // instead of calling back() on an empty vector, which is undefined.
    std::string last() const { return lines.empty() ? "" : lines.back(); }
};

AdsSettings testSettings(AdsFailures fail = {}) {
    AdsSettings s;
    s.gameId = "game";
    // The values are id, rewarded, length in seconds and the time after which a skip is offered.
    // Reward is a 10 second rewarded ad, Break a 6 second one that can be skipped after 2.
    s.placements = {{"Reward", true, 10.0f, 0.0f}, {"Break", false, 6.0f, 2.0f}};
    s.fail = fail;
    return s;
}

// A scene with UI routing and the service, its frames on the real clock.
class Service {
public:
    // The two numbers are the delays in seconds before the service answers: 0.5 for starting and
    // 1.0 for loading. The waits in the tests are chosen around them.
    explicit Service(AdsFailures fail = {}) : sdk(testSettings(fail), {0.5, 1.0}) {
        registerUiComponents();
        // The scene owns the UI system; this pointer is only borrowed from it.
        ui = &scene.addSystem(std::make_unique<UiSystem>(scene));
    }
    void frames(double seconds, double dt = 0.05) {
        // The small tolerance stops rounding in the running sum from adding a frame: 0.05 seconds
        // is exactly one frame and 0.1 is two.
        for (double t = 0; t < seconds - 1e-9; t += dt) {
            // The scene steps first and the service is updated after it, once per frame.
            scene.step(dt);
            sdk.update(scene);
        }
    }
    // Starts the service and loads the given placements. The 0.6 seconds outlast the 0.5 start
    // delay and the 1.1 outlast the 1.0 load delay. The lines are cleared at the end, so a test
    // sees just the reports of its own calls.
    void ready(std::initializer_list<const char*> placements = {"Reward", "Break"}) {
        sdk.initialize("game", true, listener);
        frames(0.6);
        for (const char* p : placements)
            sdk.load(p, listener);
        frames(1.1);
        listener.lines.clear();
    }
    // The ad hangs under one root object with this name. Null means either that no ad is on screen
    // or that the ad has no such part.
    SceneObject* adPart(std::string_view path) {
        SceneObject* ad = scene.find("__test_ad");
        return ad ? ad->findDescendant(path) : nullptr;
    }
    // A missing part, a part without text and an empty text all give an empty result, so compare
    // against a text that is not empty.
    std::string adText(std::string_view path) {
        SceneObject* o = adPart(path);
        return o && o->getComponent<UiText>() ? o->getComponent<UiText>()->text : "";
    }
    // A press and release at the middle of a part of the ad.
    bool tap(std::string_view path) {
        SceneObject* o = adPart(path);
        // A hidden part is refused here, before any pointer event is sent, which is how a test
        // sees that a control is not yet offered.
        if (!o || !o->activeInHierarchy()) return false;
        // The rectangle is worked out in canvas units for the current window and then turned into
        // window pixels, the units the pointer events use.
        const auto placed = o->getComponent<UiRect>()->resolve(ui->windowSize());
        const PixelRect box = placed->screen.toPixels(placed->placement.canvasBox());
        const Vec2 middle{box.x + box.width / 2, box.y + box.height / 2};
        const bool taken = ui->handlePointer(1, PointerPhase::Press, middle);
        ui->handlePointer(1, PointerPhase::Release, middle);
        // Tells whether the UI took the press. It does not say which element took it, so the tests
        // also check the report that follows.
        return taken;
    }

    // Members are destroyed in reverse order, so the scene declared first outlives the ads
    // service.
    Scene scene;
    UiSystem* ui = nullptr;
    LocalAdsSdk sdk;
    Recorder listener;
};

TEST(LocalAdsSdk, AnswersAfterItsDelayNeverInsideTheCall) {
    Service s;
    s.sdk.initialize("game", true, s.listener);
    EXPECT_TRUE(s.listener.lines.empty());
    // 0.4 seconds is short of the 0.5 start delay; the 0.2 that follow carry it past. The load
    // below is bracketed the same way, 0.9 and then 1.1 around a delay of 1.0.
    s.frames(0.4);
    EXPECT_TRUE(s.listener.lines.empty());
    s.frames(0.2);
    EXPECT_EQ(s.listener.lines, std::vector<std::string>{"init ok"});
    EXPECT_TRUE(s.sdk.initialized());
    s.sdk.load("Reward", s.listener);
    s.frames(0.9);
    EXPECT_FALSE(s.sdk.isLoaded("Reward"));
    s.frames(0.2);
    EXPECT_EQ(s.listener.last(), "loaded Reward");
    EXPECT_TRUE(s.sdk.isLoaded("Reward"));
}

TEST(LocalAdsSdk, RefusesWhatItCannotDo) {
    struct Case {
        const char* name;
        AdsFailures fail;
        // Tells whether the service is started and given time to answer before the call under
        // test.
        bool initialised;
        std::function<void(LocalAdsSdk&, Recorder&)> call;
        const char* report;
    };
    const Case cases[] = {
        {"no game id",
         {},
         false,
         [](LocalAdsSdk& sdk, Recorder& l) { sdk.initialize("", true, l); },
         "init failed INVALID_ARGUMENT no game identifier is set (gameId in assets/ads.jsonc or "
         "--ads-game-id)"},
        {"forced start failure",
         {.init = true},
         false,
         [](LocalAdsSdk& sdk, Recorder& l) { sdk.initialize("game", true, l); },
         "init failed INTERNAL_ERROR the ads service could not start (failure forced by the ads "
         "settings)"},
        {"load before start",
         {},
         false,
         [](LocalAdsSdk& sdk, Recorder& l) { sdk.load("Reward", l); },
         "load failed Reward INITIALIZE_FAILED"},
        {"unknown placement",
         {},
         true,
         [](LocalAdsSdk& sdk, Recorder& l) { sdk.load("Other", l); },
         "load failed Other INVALID_ARGUMENT"},
        {"forced load failure",
         {.load = true},
         true,
         [](LocalAdsSdk& sdk, Recorder& l) { sdk.load("Reward", l); },
         "load failed Reward NO_FILL"},
        {"show before start",
         {},
         false,
         [](LocalAdsSdk& sdk, Recorder& l) { sdk.show("Reward", l); },
         "show failed Reward NOT_INITIALIZED"},
        {"show not loaded",
         {},
         true,
         [](LocalAdsSdk& sdk, Recorder& l) { sdk.show("Reward", l); },
         "show failed Reward NOT_READY"},
    };
    // Each case gets a fresh service, so no state or recorded line carries over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Service s(c.fail);
        if (c.initialised) {
            s.sdk.initialize("game", true, s.listener);
            s.frames(0.6);
        }
        c.call(s.sdk, s.listener);
        // 1.1 seconds outlast the longer of the two delays, so one wait serves start, load and
        // show alike.
        s.frames(1.1);
        EXPECT_EQ(s.listener.last(), c.report);
    }
}

// A show that fails by force still consumes the ad: it was loaded by ready(), and afterwards it is
// not, so it would need loading again. No ad object may be left in the scene.
TEST(LocalAdsSdk, AForcedShowFailureUsesUpTheLoadedAd) {
    Service s({.show = true});
    s.ready({"Reward"});
    s.sdk.show("Reward", s.listener);
    s.frames(0.1);
    EXPECT_EQ(s.listener.last(), "show failed Reward VIDEO_PLAYER_ERROR");
    EXPECT_FALSE(s.sdk.isLoaded("Reward"));
    EXPECT_EQ(s.scene.find("__test_ad"), nullptr);
}

TEST(LocalAdsSdk, ARewardedAdCompletesOnlyWhenWatchedToTheEnd) {
    struct Case {
        double watched;
        const char* countdown;
        const char* report;
    };
    // Watching 3 of the 10 seconds leaves 7 on the countdown and closes as SKIPPED; watching all
    // 10 earns the reward and closes as COMPLETED.
    const Case cases[] = {{3.0, "Reward in 7 s", "complete Reward SKIPPED"},
                          {10.0, "Reward earned", "complete Reward COMPLETED"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.watched);
        Service s;
        s.ready({"Reward"});
        s.sdk.show("Reward", s.listener);
        // One frame puts the ad on screen and reports its start, so the seconds watched below
        // count from there.
        s.frames(0.05);
        EXPECT_EQ(s.listener.last(), "start Reward");
        EXPECT_EQ(s.adText("CornerControl/Label"), "Close");
        s.scene.clock().setTimeScale(0);  // the game pauses; the ad runs on the real clock
        s.frames(c.watched);
        EXPECT_EQ(s.adText("Video/Countdown"), c.countdown);
        EXPECT_TRUE(s.tap("CornerControl"));
        s.frames(0.05);
        // Only the early close opens the question, and it needs this second tap. After the full 10
        // seconds the first tap already ends the ad.
        if (s.sdk.asking()) {
            EXPECT_TRUE(s.tap("Question/CloseNow"));  // early: asked first
        }
        s.frames(0.05);
        EXPECT_EQ(s.listener.last(), c.report);
        EXPECT_FALSE(s.sdk.showing());
        // The report and showing() are checked first; the removal of the ad's objects is given one
        // more frame.
        s.frames(0.05);
        EXPECT_EQ(s.scene.find("__test_ad"), nullptr) << "the ad screen is gone";
    }
}

TEST(LocalAdsSdk, ClosingARewardedAdEarlyAsksFirstAndTheVideoHoldsMeanwhile) {
    Service s;
    s.ready({"Reward"});
    s.sdk.show("Reward", s.listener);
    // One frame of 0.05 to put the ad on screen, then 3 seconds of play, well short of the 10
    // needed.
    s.frames(3.05);
    EXPECT_TRUE(s.tap("CornerControl"));
    s.frames(0.05);
    ASSERT_TRUE(s.sdk.asking());
    EXPECT_EQ(s.adText("Question/Text"), "Close the video and lose the reward?");
    // Read once the question is open, so the 2 seconds that follow must add nothing to it, to the
    // last digit.
    const double heldAt = s.sdk.shownSeconds();
    s.frames(2.0);
    EXPECT_DOUBLE_EQ(s.sdk.shownSeconds(), heldAt) << "the video holds while asked";
    EXPECT_TRUE(s.tap("Question/KeepWatching"));
    s.frames(1.0);
    EXPECT_FALSE(s.sdk.asking());
    EXPECT_TRUE(s.sdk.showing()) << "the reward is still to be earned";
    EXPECT_GT(s.sdk.shownSeconds(), heldAt);
    EXPECT_EQ(s.listener.last(), "start Reward") << "nothing reported while asked";
    // Keeping on does not use up the way out: the corner control opens the question a second time,
    // and this time the answer ends the ad.
    EXPECT_TRUE(s.tap("CornerControl"));
    s.frames(0.05);
    EXPECT_TRUE(s.tap("Question/CloseNow"));
    s.frames(0.05);
    EXPECT_EQ(s.listener.last(), "complete Reward SKIPPED");
}

TEST(LocalAdsSdk, TheAdShowsNoPlacementIdOrOtherDeveloperText) {
    Service s;
    s.ready({"Reward"});
    s.sdk.show("Reward", s.listener);
    s.frames(1.05);
    // Looks through the texts of the whole scene, not just the ad's. The match is exact, so a
    // longer text that merely contains the word, such as the countdown to the reward, passes.
    for (tb::SceneObject* o : s.scene.ordered()) {
        if (const auto* text = o->getComponent<tb::UiText>()) {
            EXPECT_NE(text->text, "Reward") << o->name() << " shows the placement id";
        }
    }
}

TEST(LocalAdsSdk, AnInterstitialOffersItsSkipAfterAWhile) {
    Service s;
    s.ready({"Break"});
    s.sdk.show("Break", s.listener);
    s.frames(1.1);  // the first frame puts it on screen, a second of it then plays
    // About 1 of the 6 seconds has played, so 5 remain. The skip comes after 2, which is why the
    // tap below is refused.
    EXPECT_EQ(s.adText("Video/Countdown"), "Ad ends in 5 s");
    EXPECT_FALSE(s.tap("CornerControl")) << "no skip yet";
    EXPECT_TRUE(s.sdk.showing());
    // This brings the played time to a little over 2 seconds, past the point where the skip is
    // offered.
    s.frames(1.1);
    EXPECT_EQ(s.adText("CornerControl/Label"), "Skip");
    // A tap on the video counts as a click and leaves the ad running, so the corner control can
    // still be tapped afterwards. An ad without reward then closes at once, with no question.
    EXPECT_TRUE(s.tap("Video"));
    s.frames(0.05);
    EXPECT_EQ(s.listener.last(), "click Break");
    EXPECT_TRUE(s.tap("CornerControl"));
    s.frames(0.05);
    EXPECT_EQ(s.listener.last(), "complete Break SKIPPED");
}

TEST(LocalAdsSdk, OneAdAtATime) {
    Service s;
    s.ready();
    s.sdk.show("Break", s.listener);
    s.frames(0.05);
    // The refusal leaves the second ad loaded, unlike a forced failure, which uses the ad up.
    s.sdk.show("Reward", s.listener);
    s.frames(0.05);
    EXPECT_EQ(s.listener.last(), "show failed Reward ALREADY_SHOWING");
    EXPECT_TRUE(s.sdk.isLoaded("Reward")) << "still there for later";
}

TEST(LocalAdsSdk, AForgottenListenerHearsNothingMore) {
    Service s;
    s.sdk.initialize("game", true, s.listener);
    // The one recorder fills all three listener roles, so it is passed three times. The start
    // answer, due after 0.5 seconds, is still pending here and must be dropped within the second
    // that follows.
    s.sdk.forget(&s.listener, &s.listener, &s.listener);
    s.frames(1);
    EXPECT_TRUE(s.listener.lines.empty());
}

}  // namespace
}  // namespace tb
