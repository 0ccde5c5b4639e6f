/*
 * Simulates particles on the CPU and submits the live ones as billboards. Enabling the object
 * resets the state and throws the burst; each tick then emits what the rate owes, moves the
 * particles and removes the expired ones. When none are left and emission is over, the tick ends
 * the effect. Contributing only reads the particles, so thinning them for a lower graphics setting
 * leaves the simulation unchanged.
 */
#include "engine/render/particle_effect.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/scene.hpp"

namespace tb {

void ParticleEffect::describe(ClassBuilder<ParticleEffect>& b) {
    b.field("burstCount", &ParticleEffect::burstCount)
        .field("rate", &ParticleEffect::rate)
        .field("duration", &ParticleEffect::duration)
        .field("loop", &ParticleEffect::loop)
        .field("lifetime", &ParticleEffect::lifetime)
        .field("startSpeed", &ParticleEffect::startSpeed)
        .field("spreadAngle", &ParticleEffect::spreadAngle)
        .field("startSize", &ParticleEffect::startSize)
        .field("endSize", &ParticleEffect::endSize)
        .field("startColor", &ParticleEffect::startColor)
        .field("endColor", &ParticleEffect::endColor)
        .field("gravity", &ParticleEffect::gravity)
        .field("texture", &ParticleEffect::texture)
        .enumField("whenDone", &ParticleEffect::whenDone, effectEndNames());
}

void ParticleEffect::OnEnable() {
    particles_.clear();
    elapsed_ = 0.0f;
    owed_ = 0.0f;
    finished_ = false;
    emit(burstCount);
}

void ParticleEffect::OnDisable() {
    particles_.clear();
}

void ParticleEffect::emit(int count) {
    Random& random = scene().effectRandom();
    const Vec3 origin = transform().position();
    const Quat facing = transform().rotation();
    // A half-angle of 180 gives -1, so z covers the whole sphere; 90 gives 0, the forward half.
    const float cosSpread = std::cos(std::clamp(spreadAngle, 0.0f, 180.0f) * kDegToRad);
    for (int i = 0; i < count; ++i) {
        // Uniform over the spherical cap around +Z, then turned to the object's forward.
        const float z = random.rangeFloat(cosSpread, 1.0f);
        const float around = random.rangeFloat(0.0f, 6.2831853f);
        // Rounding could take the difference just below zero, and its root would be NaN.
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        const Vec3 direction = facing * Vec3(r * std::cos(around), r * std::sin(around), z);
        particles_.push_back({origin, direction * startSpeed, 0.0f});
    }
}

void ParticleEffect::frameTick(float dt) {
    if (finished_ || dt <= 0.0f) return;
    if (emitting() && rate > 0.0f) {
        // Whole particles are emitted and the fraction is kept. At rate 20 and dt 0.03 the first
        // tick owes 0.6 and emits none; the second owes 1.2, emits one and keeps 0.2.
        owed_ += rate * dt;
        const int count = static_cast<int>(owed_);
        owed_ -= static_cast<float>(count);
        emit(count);
    }
    // Time advances after emission, so even a duration shorter than one tick emits for that tick.
    elapsed_ += dt;
    const Vec3 fall(0.0f, -9.81f * gravity * dt, 0.0f);
    for (Live& p : particles_) {
        p.velocity += fall;
        p.position += p.velocity * dt;
        p.age += dt;
    }
    std::erase_if(particles_, [&](const Live& p) { return p.age >= lifetime; });
    if (particles_.empty() && !emitting()) {
        // Set so that later ticks return early and the effect ends once per activation; OnEnable
        // clears it.
        finished_ = true;
        endEffect(object(), whenDone);
    }
}

void ParticleEffect::contribute(RenderSystem& system) {
    if (particles_.empty()) return;
    const TextureHandle sprite = system.texture(texture);
    std::vector<Particle>& out = system.collecting().particles;
    // A lower graphics setting draws an even share of the particles, each a little larger, so
    // the effect covers about as much of the screen. Every particle still flies; they
    // are only thinned out when drawn.
    const float share = std::clamp(system.renderer().graphics().particleShare, 0.05f, 1.0f);
    // Area grows with the square of size: at share 0.5 each particle is about 1.41 times as wide
    // and covers twice the area.
    const float grow = 1.0f / std::sqrt(share);
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        // A particle is drawn when the running total of shares passes a whole number. At share
        // 0.75 the totals 0.75, 1.5, 2.25, 3 skip the first of four; at share 1 none is skipped.
        if (std::floor(static_cast<float>(i + 1) * share) ==
            std::floor(static_cast<float>(i) * share))
            continue;
        const Live& p = particles_[i];
        // The lower bound keeps a zero lifetime from dividing by zero.
        const float t = std::clamp(p.age / std::max(lifetime, 1e-6f), 0.0f, 1.0f);
        const Color c{startColor.r + (endColor.r - startColor.r) * t,
                      startColor.g + (endColor.g - startColor.g) * t,
                      startColor.b + (endColor.b - startColor.b) * t,
                      startColor.a + (endColor.a - startColor.a) * t};
        out.push_back(
            {p.position, (startSize + (endSize - startSize) * t) * grow, 0.0f, c, sprite});
    }
}

}  // namespace tb
