/*
 * Keeps a text plate parented to an on-screen control and sized to its words. attachTo() finds or
 * builds the object, caches its rect and text, places it and ends hidden; place() and show() then
 * work through those cached references, and do nothing to a part that is missing. The stored style
 * carries the font size from attachTo() to show(), which needs it to size the plate.
 */
#include "game/controls/hint_label.hpp"

#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/ui_image.hpp"

namespace game {
namespace {

const tb::Color kPlateColor{0.05f, 0.06f, 0.08f, 0.72f};
const tb::Color kTextColor{1.0f, 1.0f, 1.0f, 1.0f};
// Plate size in font sizes.
constexpr float kPadding = 0.9f;
constexpr float kHeight = 1.45f;

tb::SceneObject& makeHint(tb::SceneObject& control, std::string_view name) {
    tb::SceneObject& hint = control.scene().createObject(std::string(name), &control, false);
    hint.addComponent<tb::UiRect>();
    auto& plate = hint.addComponent<tb::UiImage>();
    plate.color = kPlateColor;
    plate.raycastTarget = false;
    auto& label = hint.addComponent<tb::UiText>();
    label.color = kTextColor;
    label.bold = true;
    label.raycastTarget = false;
    return hint;
}

}  // namespace

void HintLabel::attachTo(tb::SceneObject& control, const HintStyle& style) {
    style_ = style;
    tb::SceneObject* hint = object_.get();
    if (!hint) hint = control.findChild(name_);
    if (!hint) {
        hint = &makeHint(control, name_);
    } else if (hint->parent() != &control) {
        hint->transform().setParent(&control.transform(), false);
    }
    object_ = hint;
    rect_ = hint->getComponent<tb::UiRect>();
    label_ = hint->getComponent<tb::UiText>();
    place(style);
    // place() copies only anchor, pivot and offset, so the font size is set here alone; a style
    // later given to place() does not change it.
    if (label_) label_->fontSize = style.fontSize;
    show({});
}

void HintLabel::place(const HintStyle& style) {
    style_.anchor = style.anchor;
    style_.pivot = style.pivot;
    style_.offset = style.offset;
    if (!rect_) return;
    rect_->anchorMin = rect_->anchorMax = style.anchor;
    rect_->pivot = style.pivot;
    rect_->anchoredPosition = style.offset;
}

void HintLabel::show(std::string_view text) {
    if (!object_ || !label_) return;
    const bool visible = !text.empty();
    // Hiding leaves the old text and size in place, so showing the same words again only switches
    // the object on.
    if (visible && label_->text != text) {
        label_->text = std::string(text);
        if (rect_) {
            const float chars = static_cast<float>(text.size());
            // The plate grows with the text: two characters at font size 26 give 26 * (0.62 * 2 +
            // 0.9) = 55.64 wide and 26 * 1.45 = 37.7 high.
            rect_->sizeDelta = {style_.fontSize * (kGlyphWidth * chars + kPadding),
                                style_.fontSize * kHeight};
        }
    }
    if (object_->activeSelf() != visible) object_->setActive(visible);
}

bool HintLabel::shown() const {
    return object_ && object_->activeInHierarchy();
}

std::string HintLabel::text() const {
    return shown() && label_ ? label_->text : std::string();
}

}  // namespace game
