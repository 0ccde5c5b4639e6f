#include "engine/render/flash_effect.hpp"

#include <algorithm>

namespace tb {

void FlashEffect::describe(ClassBuilder<FlashEffect>& b) {
    b.field("size", &FlashEffect::size)
        .field("color", &FlashEffect::color)
        .field("duration", &FlashEffect::duration)
        .enumField("whenDone", &FlashEffect::whenDone, effectEndNames());
}

void FlashEffect::frameTick(float dt) {
    if (!playing()) return;
    elapsed_ += dt;
    if (!playing()) endEffect(object(), whenDone);
}

void FlashEffect::contribute(RenderSystem& system) {
    if (!playing()) return;
    Color c = color;
    c.a *= std::clamp(1.0f - elapsed_ / std::max(duration, 1e-6f), 0.0f, 1.0f);
    system.collecting().flashes.push_back({transform().position(), size, c});
}

}  // namespace tb
