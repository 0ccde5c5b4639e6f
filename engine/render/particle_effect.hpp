#pragma once
// Billboard particles thrown from their object (impact smoke, sparks, dust): a burst when the
// object is activated and a steady rate while emitting. Each particle flies in world space in a
// cone around the object's forward axis, falls under gravity and grows and fades over its life.
// Once emission is over and the last particle has gone, the effect ends as `whenDone` says.
#include <string>
#include <vector>

#include "engine/core/reflection.hpp"
#include "engine/render/effect_end.hpp"
#include "engine/render/render_system.hpp"

namespace tb {

class ParticleEffect : public ComponentOf<ParticleEffect>, public RenderContributor {
public:
    int burstCount = 20;
    float rate = 0.0f;      // particles per second while emitting
    float duration = 0.0f;  // seconds of emission after activation
    bool loop = false;      // emit for ever
    float lifetime = 1.0f;
    float startSpeed = 3.0f;
    float spreadAngle = 180.0f;  // half-angle of the cone, degrees; 180 is every way
    float startSize = 0.5f;
    float endSize = 1.5f;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    float gravity = 0.0f;  // multiple of 9.81 m/s^2 downwards
    std::string texture;   // asset name; empty for a soft puff
    EffectEnd whenDone = EffectEnd::Nothing;

    static void describe(ClassBuilder<ParticleEffect>& b);

    std::size_t liveParticles() const { return particles_.size(); }
    bool finished() const { return finished_; }

    void OnEnable() override;
    void OnDisable() override;
    void frameTick(float dt) override;
    void contribute(RenderSystem& system) override;
    void prepare(RenderSystem& system) override { system.texture(texture); }

private:
    struct Live {
        Vec3 position;
        Vec3 velocity;
        float age;
    };
    void emit(int count);
    bool emitting() const { return loop || elapsed_ < duration; }

    std::vector<Live> particles_;
    float elapsed_ = 0.0f;
    float owed_ = 0.0f;  // fractional particles carried to the next frame
    bool finished_ = false;
};

}  // namespace tb
