/*
 * Counts frames and real seconds until a period has passed, then writes the rounded rate to the
 * label and starts over.
 */
#include "game/ui/FrameRateCounter.hpp"

#include <cmath>
#include <string>

#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_text.hpp"

namespace game {

void FrameRateCounter::describe(tb::ClassBuilder<FrameRateCounter>& b) {
    b.field("period", &FrameRateCounter::period);
}

void FrameRateCounter::OnEnable() {
    seconds_ = 0.0f;
    frames_ = 0;
    if (auto* text = object().getComponent<tb::UiText>()) text->text = "-- FPS";
}

// Real time, so a paused game (frame time 0) still shows how fast it draws.
void FrameRateCounter::frameTick(float /*dt*/) {
    seconds_ += scene().clock().unscaledDeltaTime();
    ++frames_;
    // The second test keeps the division below from a zero time when `period` is 0.
    if (seconds_ < period || seconds_ <= 0.0f) return;
    // 31 frames in 0.52 s give 59.6, shown as 60 FPS.
    const int fps = static_cast<int>(std::lround(static_cast<float>(frames_) / seconds_));
    if (auto* text = object().getComponent<tb::UiText>()) text->text = std::to_string(fps) + " FPS";
    seconds_ = 0.0f;
    frames_ = 0;
}

}  // namespace game
