/*
 * Gives callers a sprite's dimensions as floats, zero when empty.
 */
#include "engine/ui/sprite.hpp"

namespace tb {

Vec2 Sprite::size() const {
    if (empty()) return Vec2(0.0f);
    return Vec2(static_cast<float>(image_->width), static_cast<float>(image_->height));
}

}  // namespace tb
