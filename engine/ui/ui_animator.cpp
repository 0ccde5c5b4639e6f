/*
 * Moves a panel's UiRect between its shown placement and a hidden one, following a named bool.
 * Awake must record the authored scale and position before apply first overwrites them; after
 * that, each frameTick steps the progress and apply turns it into a placement. setBool only stores
 * a value, so movement starts with the next tick.
 */
#include "engine/ui/ui_animator.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/ui_rect.hpp"

namespace tb {

void UiAnimator::describe(ClassBuilder<UiAnimator>& b) {
    b.field("parameter", &UiAnimator::parameter)
        .field("shownAtStart", &UiAnimator::shownAtStart)
        .field("duration", &UiAnimator::duration)
        .enumField("motion", &UiAnimator::motion, {"Scale", "Slide"})
        .field("hiddenScale", &UiAnimator::hiddenScale)
        .field("hiddenOffset", &UiAnimator::hiddenOffset);
}

void UiAnimator::setBool(std::string_view name, bool value) {
    auto it = bools_.find(name);
    if (it == bools_.end()) {
        bools_.emplace(std::string(name), value);
    } else {
        it->second = value;
    }
}

bool UiAnimator::getBool(std::string_view name) const {
    auto it = bools_.find(name);
    if (it != bools_.end()) return it->second;
    return name == parameter && shownAtStart;
}

void UiAnimator::Awake() {
    const UiRect* rect = object().getComponent<UiRect>();
    if (!rect) {
        log::error("UiAnimator on '" + object().name() + "' has no UiRect to move");
        return;
    }
    shownScale_ = rect->scale;
    shownPosition_ = rect->anchoredPosition;
    placed_ = true;
    progress_ = getBool(parameter) ? 1.0f : 0.0f;
    apply();
}

void UiAnimator::frameTick(float) {
    if (!placed_) return;
    const float target = getBool(parameter) ? 1.0f : 0.0f;
    if (progress_ == target) return;
    // The clock's unscaled time is used instead of the tick's own argument, which is ignored.
    const float dt = scene().clock().unscaledDeltaTime();
    const float step = duration > 0.0f ? dt / duration : 1.0f;
    // A 0.05 s frame with a 0.25 s duration steps by 0.2. Clamping to the target lets the exact
    // comparison above end the motion.
    progress_ = target > progress_ ? std::min(target, progress_ + step)
                                   : std::max(target, progress_ - step);
    apply();
}

void UiAnimator::apply() {
    UiRect* rect = object().getComponent<UiRect>();
    if (!rect) return;
    // Smoothstep, flat at both ends: progress 0.25 gives about 0.16 and 0.5 gives 0.5.
    const float t = progress_ * progress_ * (3.0f - 2.0f * progress_);
    if (motion == PanelMotion::Scale) {
        rect->scale = hiddenScale + (shownScale_ - hiddenScale) * t;
        rect->anchoredPosition = shownPosition_;
    } else {
        rect->scale = shownScale_;
        rect->anchoredPosition = shownPosition_ + hiddenOffset * (1.0f - t);
    }
}

}  // namespace tb
