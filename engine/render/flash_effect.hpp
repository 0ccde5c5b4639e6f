#pragma once
// A short burst of light at its object (a muzzle flash): it starts bright each time the object
// is activated, fades over its duration, then ends as `whenDone` says.
#include "engine/core/reflection.hpp"
#include "engine/render/effect_end.hpp"
#include "engine/render/render_system.hpp"

namespace tb {

class FlashEffect : public ComponentOf<FlashEffect>, public RenderContributor {
public:
    float size = 1.0f;
    Color color{1, 0.8f, 0.4f, 1};
    float duration = 0.1f;  // seconds of game time
    EffectEnd whenDone = EffectEnd::Deactivate;

    static void describe(ClassBuilder<FlashEffect>& b);

    bool playing() const { return elapsed_ < duration; }

    void OnEnable() override { elapsed_ = 0.0f; }
    void frameTick(float dt) override;
    void contribute(RenderSystem& system) override;

private:
    float elapsed_ = 0.0f;
};

}  // namespace tb
