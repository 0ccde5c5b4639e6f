/*
 * Polls the ads manager every frame and repaints the video buttons to match, so the offer changes
 * as soon as a video loads or is used up. A press without a video starts a countdown, which
 * frameTick runs down before hiding the notice.
 */
#include "game/ui/StoreVideoOffer.hpp"

#include <string>

#include "engine/core/scene.hpp"
#include "game/ui/AdsManager.hpp"

namespace game {

namespace {

constexpr tb::Color kReady{1, 1, 1, 1};
constexpr tb::Color kReadyPressed{0.78f, 0.78f, 0.78f, 1};
constexpr tb::Color kDimmed{0.45f, 0.45f, 0.5f, 0.55f};

}  // namespace

void StoreVideoOffer::describe(tb::ClassBuilder<StoreVideoOffer>& b) {
    b.field("Buttons", &StoreVideoOffer::Buttons)
        .field("WatchImages", &StoreVideoOffer::WatchImages)
        .field("WatchLabels", &StoreVideoOffer::WatchLabels)
        .field("Notice", &StoreVideoOffer::Notice)
        .method("VideoPressed", &StoreVideoOffer::VideoPressed);
}

void StoreVideoOffer::Awake() {
    ads_ = scene().findComponent<AdsManager>();
}

// Clears a notice and its countdown left from an earlier showing, so the store does not reopen
// with an old message.
void StoreVideoOffer::OnEnable() {
    noticeLeft_ = 0;
    if (Notice) Notice->object().setActive(false);
}

bool StoreVideoOffer::videoReady() const {
    // Without an ads manager in the scene the offer simply stays dimmed.
    return ads_ && ads_->rewardedReady();
}

void StoreVideoOffer::VideoPressed(bool down) {
    // Releases are ignored, and a press with a video ready is left to the button's own action.
    if (!down || videoReady()) return;
    // Another press during the notice starts the full three seconds again.
    noticeLeft_ = kNoticeSeconds;
    if (Notice) {
        Notice->text = std::string(kNoVideo);
        Notice->object().setActive(true);
    }
}

void StoreVideoOffer::frameTick(float dt) {
    showOffer(videoReady());
    if (noticeLeft_ > 0) {
        noticeLeft_ -= dt;
        if (noticeLeft_ <= 0 && Notice) Notice->object().setActive(false);
    }
}

void StoreVideoOffer::showOffer(bool ready) {
    for (const tb::Ref<tb::UiButton>& button : Buttons) {
        if (!button) continue;
        button->normalColor = ready ? kReady : kDimmed;
        // Dimmed buttons use the same colour for both states, so a press gives no sign of working.
        button->pressedColor = ready ? kReadyPressed : kDimmed;
    }
    for (const tb::Ref<tb::UiImage>& image : WatchImages) {
        if (image) image->color.a = ready ? 1.0f : 0.4f;
    }
    for (const tb::Ref<tb::UiText>& label : WatchLabels) {
        if (label) label->text = ready ? "WATCH" : "LOADING";
    }
}

}  // namespace game
