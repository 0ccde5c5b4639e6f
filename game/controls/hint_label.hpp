#pragma once
// The small label beside an on-screen control that names its key or gamepad button. It is an
// object of its own under the control's object (a dark plate with the name on it, taking no
// presses), so it shows and hides with the control and lies over it.
#include <string>
#include <string_view>

#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_text.hpp"

namespace game {

// A glyph of the bundled font is about this many font sizes wide.
inline constexpr float kGlyphWidth = 0.62f;

struct HintStyle {
    // Where the plate sits: its pivot at this point of the control's rect (fractions), moved
    // by the offset (canvas units).
    tb::Vec2 anchor{0.5f, 1.0f};
    tb::Vec2 pivot{0.5f, 0.0f};
    tb::Vec2 offset{0.0f, 8.0f};
    float fontSize = 26.0f;
};

class HintLabel {
public:
    // `name` is the label object's name; it must outlive the label (a literal).
    explicit HintLabel(std::string_view name) : name_(name) {}

    // Puts the label under `control`, hidden: the one it has already, moved there, or one of
    // that name already under the control (a copied control brings its own), or a new one.
    void attachTo(tb::SceneObject& control, const HintStyle& style);
    // Moves the label to another place beside its control, shown or not.
    void place(const HintStyle& style);
    // Shows the text, or hides the label when it is empty.
    void show(std::string_view text);
    bool shown() const;
    std::string text() const;
    // The label's object; null until attached.
    const tb::SceneObject* object() const { return object_.get(); }

private:
    std::string_view name_;
    tb::Ref<tb::SceneObject> object_;
    tb::Ref<tb::UiRect> rect_;
    tb::Ref<tb::UiText> label_;
    HintStyle style_;
};

}  // namespace game
