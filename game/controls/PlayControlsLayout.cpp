#include "game/controls/PlayControlsLayout.hpp"

#include "engine/core/scene_object.hpp"

namespace game {

void PlayControlsLayout::describe(tb::ClassBuilder<PlayControlsLayout>& b) {
    b.field("joystick", &PlayControlsLayout::joystick)
        .field("driveButtons", &PlayControlsLayout::driveButtons)
        .field("controls", &PlayControlsLayout::controls)
        .field("smallScale", &PlayControlsLayout::smallScale)
        .field("largeScale", &PlayControlsLayout::largeScale);
}

tb::UiRectLayout PlayControlsLayout::placed(const tb::UiRectLayout& authored, bool mirrored,
                                            float scale) {
    tb::UiRectLayout out = authored;
    if (mirrored) {
        out.anchorMin.x = 1.0f - authored.anchorMax.x;
        out.anchorMax.x = 1.0f - authored.anchorMin.x;
        out.pivot.x = 1.0f - authored.pivot.x;
        out.anchoredPosition.x = -authored.anchoredPosition.x;
    }
    out.anchoredPosition *= scale;
    out.scale = authored.scale * scale;
    return out;
}

void PlayControlsLayout::takeAuthored() {
    authored_.clear();
    for (const tb::Ref<tb::UiRect>& rect : controls)
        authored_.push_back(rect ? rect->layout() : tb::UiRectLayout{});
    taken_ = true;
}

void PlayControlsLayout::apply(const GameSettings& settings) {
    if (!taken_) takeAuthored();
    if (joystick) joystick->setActive(settings.driveControl != DriveControl::Buttons);
    if (driveButtons) driveButtons->setActive(settings.driveControl != DriveControl::Joystick);
    const float scale = settings.controlSize == ControlSize::Small   ? smallScale
                        : settings.controlSize == ControlSize::Large ? largeScale
                                                                     : 1.0f;
    for (std::size_t i = 0; i < controls.size() && i < authored_.size(); ++i) {
        tb::UiRect* rect = controls[i].get();
        if (!rect) continue;
        const tb::UiRectLayout l = placed(authored_[i], settings.leftHanded, scale);
        rect->anchorMin = l.anchorMin;
        rect->anchorMax = l.anchorMax;
        rect->pivot = l.pivot;
        rect->anchoredPosition = l.anchoredPosition;
        rect->sizeDelta = l.sizeDelta;
        rect->scale = l.scale;
    }
}

}  // namespace game
