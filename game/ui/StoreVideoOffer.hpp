#pragma once
// The store's two video buttons tell the player whether a video can play: dimmed, with
// "LOADING" on them, while no rewarded video is loaded, and a press then shows a notice in the
// store instead of doing nothing. The buttons keep their own actions (the rewards); this reads
// their presses through their hold action.
#include <string_view>
#include <vector>

#include "engine/core/reflection.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"

namespace game {

class AdsManager;

class StoreVideoOffer : public tb::ComponentOf<StoreVideoOffer> {
public:
    static constexpr std::string_view kNoVideo =
        "No video available right now, try again in a moment";
    static constexpr float kNoticeSeconds = 3.0f;

    std::vector<tb::Ref<tb::UiButton>> Buttons;
    std::vector<tb::Ref<tb::UiImage>> WatchImages;  // the "WATCH" pills, dimmed with the buttons
    std::vector<tb::Ref<tb::UiText>> WatchLabels;
    tb::Ref<tb::UiText> Notice;

    static void describe(tb::ClassBuilder<StoreVideoOffer>& b);

    void Awake() override;
    void OnEnable() override;
    void frameTick(float dt) override;

    // The video buttons' hold action: true when one is pressed.
    void VideoPressed(bool down);

    bool videoReady() const;

private:
    void showOffer(bool ready);

    tb::Ref<AdsManager> ads_;
    float noticeLeft_ = 0;
};

}  // namespace game
