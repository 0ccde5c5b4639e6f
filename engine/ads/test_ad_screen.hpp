#pragma once
// The full-screen test ad of the local advertising service, built from the engine's UI in the
// game's own window: a dark backdrop over everything (it takes every press), a test-card video
// with its countdown and progress bar, the corner control (skip, or close), and the question
// asked before a rewarded video is closed early.
#include <functional>
#include <string>

#include "engine/core/reflection.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"

namespace tb {

class Scene;
class UiButton;

// What the ad shows now.
struct TestAdView {
    std::string title;      // "TEST AD" in test mode
    std::string countdown;  // "Reward in 12 s"...
    std::string control;    // the corner control's label; empty hides it
    float progress = 0;     // 0..1 of the video watched
    std::string question;   // asked over the video, with its two answers; empty hides it
};

// The component on the ad's root; its two controls call these methods by name.
class TestAdScreen : public ComponentOf<TestAdScreen> {
public:
    static constexpr int kSortOrder = 10000;  // above every canvas of the game

    std::function<void()> onCornerControl;
    std::function<void()> onAdPressed;
    std::function<void()> onKeepWatching;
    std::function<void()> onCloseNow;

    static void describe(ClassBuilder<TestAdScreen>& b);

    void CornerControl();
    void AdPressed();
    // The two answers to the question.
    void KeepWatching();
    void CloseNow();

    // The ad's objects in a scene.
    class Handle {
    public:
        Handle(Scene& scene, const TestAdView& view, std::function<void()> corner,
               std::function<void()> ad, std::function<void()> keepWatching = {},
               std::function<void()> closeNow = {});
        void refresh(const TestAdView& view);
        // Removes the objects (at the end of the frame). Not done on destruction: the service
        // may go with its scene, when the objects go by themselves.
        void close();

        SceneObject* root() const { return root_.get(); }
        UiButton* cornerControl() const;

    private:
        Scene& scene_;
        Ref<SceneObject> root_;
        Ref<UiText> title_;
        Ref<UiText> countdown_;
        Ref<UiText> controlLabel_;
        Ref<SceneObject> control_;
        Ref<UiImage> progress_;
        Ref<SceneObject> question_;
        Ref<UiText> questionText_;
    };
};

}  // namespace tb
