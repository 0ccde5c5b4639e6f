#pragma once
// Projects a texture (a scorch mark) along its object's forward axis onto whatever lies in its
// box. The box is centred on the object: size is (width, height, projection depth), width
// along the object's right axis and height along its up axis, which is the texture's top.
#include <string>

#include "engine/core/reflection.hpp"
#include "engine/render/render_system.hpp"

namespace tb {

class DecalProjector : public ComponentOf<DecalProjector>, public RenderContributor {
public:
    Vec3 size{1.0f, 1.0f, 1.0f};
    std::string texture;  // asset name; empty for a soft round spot
    Color color{1, 1, 1, 1};

    static void describe(ClassBuilder<DecalProjector>& b);

    // The box as the frame takes it: projecting down its own -Y.
    Decal decal(RenderSystem& system) const;
    void contribute(RenderSystem& system) override;
    void prepare(RenderSystem& system) override { system.texture(texture); }
};

}  // namespace tb
