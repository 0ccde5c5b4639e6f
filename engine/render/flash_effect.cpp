/*
 * Runs a clock for each flash and turns it into glows. Enabling zeroes the clock and records the
 * pose, each tick advances it, and contribute appends fading flashes to the frame being collected
 * for as long as the clock is below the duration.
 */
#include "engine/render/flash_effect.hpp"

#include <algorithm>

namespace tb {
namespace {

// The tongue of fire: glows stepping out along the forward axis, each smaller than the last.
constexpr float kTongueSteps[] = {0.35f, 0.7f, 1.0f};
constexpr float kTongueSizes[] = {0.75f, 0.55f, 0.35f};

}  // namespace

void FlashEffect::describe(ClassBuilder<FlashEffect>& b) {
    b.field("size", &FlashEffect::size)
        .field("color", &FlashEffect::color)
        .field("duration", &FlashEffect::duration)
        .field("length", &FlashEffect::length)
        .field("staysBehind", &FlashEffect::staysBehind)
        .enumField("whenDone", &FlashEffect::whenDone, effectEndNames());
}

void FlashEffect::OnEnable() {
    elapsed_ = 0.0f;
    startPosition_ = transform().position();
    startForward_ = transform().forward();
}

void FlashEffect::frameTick(float dt) {
    if (!playing()) return;
    elapsed_ += dt;
    // playing() held on entry, so this runs only on the tick that crosses the duration.
    if (!playing()) endEffect(object(), whenDone);
}

void FlashEffect::contribute(RenderSystem& system) {
    if (!playing()) return;
    // Falls linearly: 0.025 s into a 0.1 s flash leaves 0.75 of the alpha.
    const float left = std::clamp(1.0f - elapsed_ / std::max(duration, 1e-6f), 0.0f, 1.0f);
    Color c = color;
    c.a *= left;
    const Vec3 at = staysBehind ? startPosition_ : transform().position();
    std::vector<Flash>& out = system.collecting().flashes;
    out.push_back({at, size, c});
    if (!(length > 0.0f)) return;
    // The tongue shrinks back towards the muzzle as the flash dies.
    const Vec3 forward = staysBehind ? startForward_ : transform().forward();
    // With length 2 and half the time left, the outermost glow sits 2 * 1.0 * 0.75 = 1.5 units
    // ahead.
    for (std::size_t i = 0; i < std::size(kTongueSteps); ++i)
        out.push_back({at + forward * (length * kTongueSteps[i] * (0.5f + 0.5f * left)),
                       size * kTongueSizes[i], c});
}

}  // namespace tb
