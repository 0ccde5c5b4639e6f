/*
 * Adds up the time since the panel was enabled and shows it as a share of `seconds`.
 */
#include "game/ui/LoadingBar.hpp"

#include <algorithm>

namespace game {

void LoadingBar::describe(tb::ClassBuilder<LoadingBar>& b) {
    b.field("Fill", &LoadingBar::Fill).field("seconds", &LoadingBar::seconds);
}

void LoadingBar::OnEnable() {
    elapsed_ = 0;
    show();
}

void LoadingBar::frameTick(float dt) {
    elapsed_ += dt;
    show();
}

void LoadingBar::show() {
    if (!Fill) return;
    // 1 s of 4 fills 0.25; a length of 0 shows a full bar instead of dividing.
    Fill->setFillAmount(seconds > 0 ? std::clamp(elapsed_ / seconds, 0.0f, 1.0f) : 1.0f);
}

}  // namespace game
