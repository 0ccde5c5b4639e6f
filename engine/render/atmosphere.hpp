#pragma once
// Ambient light, fog and the sky gradient of the scene; the last active one in scene order wins.
#include "engine/core/reflection.hpp"
#include "engine/render/render_system.hpp"

namespace tb {

class Atmosphere : public ComponentOf<Atmosphere>, public RenderContributor {
public:
    Color ambientColor{0.35f, 0.35f, 0.4f, 1};
    bool fog = false;
    Color fogColor{0.7f, 0.75f, 0.8f, 1};
    float fogStart = 50.0f;
    float fogEnd = 300.0f;
    Color skyTopColor{0.25f, 0.45f, 0.8f, 1};
    Color skyHorizonColor{0.75f, 0.85f, 0.95f, 1};

    static void describe(ClassBuilder<Atmosphere>& b);

    void contribute(RenderSystem& system) override;
};

}  // namespace tb
