#pragma once
// A short burst of light at its object (a muzzle flash): it starts bright each time the object
// is activated, fades over its duration, then ends as `whenDone` says. With a length it also
// throws a tongue of fire that far along the object's forward axis, narrowing to its tip; one
// that stays behind keeps burning where it started while its object flies off (a gun's bullet
// carries its own muzzle flash).
#include "engine/core/reflection.hpp"
#include "engine/render/effect_end.hpp"
#include "engine/render/render_system.hpp"

namespace tb {

class FlashEffect : public ComponentOf<FlashEffect>, public RenderContributor {
public:
    float size = 1.0f;
    Color color{1, 0.8f, 0.4f, 1};
    float duration = 0.1f;  // seconds of game time
    float length = 0.0f;    // world units ahead of the object; 0 is a round flash alone
    bool staysBehind = false;
    EffectEnd whenDone = EffectEnd::Deactivate;

    static void describe(ClassBuilder<FlashEffect>& b);

    bool playing() const { return elapsed_ < duration; }

    void OnEnable() override;
    void frameTick(float dt) override;
    void contribute(RenderSystem& system) override;

private:
    float elapsed_ = 0.0f;
    Vec3 startPosition_{0.0f};
    Vec3 startForward_{0.0f, 0.0f, 1.0f};
};

}  // namespace tb
