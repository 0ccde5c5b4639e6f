/*
 * Registers an image's fields and keeps its fill amount in range. The registered field is the raw
 * member, which bypasses setFillAmount, so the getter has to clamp as well.
 */
#include "engine/ui/ui_image.hpp"

#include <algorithm>
#include <cmath>

namespace tb {
namespace {
// NaN is tested first because its comparisons are false and std::clamp would let it through.
float clampFill(float amount) {
    return std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}
}  // namespace

void UiImage::describe(ClassBuilder<UiImage>& b) {
    b.field("sprite", &UiImage::sprite)
        .field("color", &UiImage::color)
        .enumField("fillMethod", &UiImage::fillMethod,
                   {"None", "Horizontal", "Vertical", "Radial360"})
        .field("fillAmount", &UiImage::fillAmount_)
        .field("preserveAspect", &UiImage::preserveAspect)
        .field("raycastTarget", &UiImage::raycastTarget);
}

float UiImage::fillAmount() const {
    return clampFill(fillAmount_);
}

void UiImage::setFillAmount(float amount) {
    fillAmount_ = clampFill(amount);
}

}  // namespace tb
