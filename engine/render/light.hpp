#pragma once
// The sun: a directional light shining along its object's forward axis, with shadows.
#include "engine/core/reflection.hpp"
#include "engine/render/render_system.hpp"

namespace tb {

class Light : public ComponentOf<Light>, public RenderContributor {
public:
    Color color{1, 0.96f, 0.9f, 1};
    float intensity = 1.0f;
    bool shadows = true;
    float shadowStrength = 0.8f;
    float shadowDistance = 80.0f;

    static void describe(ClassBuilder<Light>& b);

    void contribute(RenderSystem& system) override;
};

}  // namespace tb
