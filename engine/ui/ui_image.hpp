#pragma once
// A picture in a UI rect: a sprite (or a plain colour when there is none) tinted by `color`,
// optionally showing only a part of itself (cooldown and progress fills). An image that is a
// raycast target takes the presses that land on it, whether or not anything handles them, so
// a panel's background keeps presses from reaching the controls behind it.
#include "engine/core/reflection.hpp"
#include "engine/ui/sprite.hpp"

namespace tb {

// Which part a fill amount below 1 shows: Horizontal grows from the left edge, Vertical from
// the bottom edge, Radial360 clockwise from twelve o'clock round the centre.
enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class UiImage : public ComponentOf<UiImage> {
public:
    Sprite sprite;
    Color color{1, 1, 1, 1};
    FillMethod fillMethod = FillMethod::None;
    // Fits the sprite inside the rect with its own width-to-height ratio, centred.
    bool preserveAspect = false;
    bool raycastTarget = true;

    static void describe(ClassBuilder<UiImage>& b);

    // Always within 0..1, whatever was stored (a loaded value included); not a number reads 0.
    float fillAmount() const;
    void setFillAmount(float amount);

private:
    float fillAmount_ = 1.0f;
};

}  // namespace tb
