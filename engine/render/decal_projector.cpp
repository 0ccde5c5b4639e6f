#include "engine/render/decal_projector.hpp"

namespace tb {

void DecalProjector::describe(ClassBuilder<DecalProjector>& b) {
    b.field("size", &DecalProjector::size)
        .field("texture", &DecalProjector::texture)
        .field("color", &DecalProjector::color);
}

Decal DecalProjector::decal(RenderSystem& system) const {
    // A frame decal projects down its -Y with the texture's top towards +Z; turning it -90
    // degrees about X points that -Y along this object's forward and +Z along its up.
    static const Quat kProjectAlongForward = glm::angleAxis(-90.0f * kDegToRad, Vec3(1, 0, 0));
    Decal d;
    d.position = transform().position();
    d.rotation = transform().rotation() * kProjectAlongForward;
    d.size = {size.x, size.z, size.y};
    d.texture = system.texture(texture);
    d.color = color;
    return d;
}

void DecalProjector::contribute(RenderSystem& system) {
    system.collecting().decals.push_back(decal(system));
}

}  // namespace tb
