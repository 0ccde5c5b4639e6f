#include "engine/render/mesh_renderer.hpp"

namespace tb {

void MeshRenderer::describe(ClassBuilder<MeshRenderer>& b) {
    b.field("mesh", &MeshRenderer::mesh)
        .field("color", &MeshRenderer::color)
        .field("mainTexture", &MeshRenderer::mainTexture)
        .field("mainTextureOffset", &MeshRenderer::mainTextureOffset)
        .field("mainTextureScale", &MeshRenderer::mainTextureScale)
        .field("unlit", &MeshRenderer::unlit)
        .field("transparent", &MeshRenderer::transparent)
        .field("doubleSided", &MeshRenderer::doubleSided)
        .field("castShadows", &MeshRenderer::castShadows);
}

void MeshRenderer::prepare(RenderSystem& system) {
    system.mesh(mesh);
    system.texture(mainTexture);
}

void MeshRenderer::contribute(RenderSystem& system) {
    const MeshHandle handle = system.mesh(mesh);
    if (!handle) return;
    MeshDraw draw;
    draw.mesh = handle;
    draw.material = {color,
                     system.texture(mainTexture),
                     mainTextureOffset,
                     mainTextureScale,
                     unlit,
                     transparent,
                     doubleSided};
    draw.model = transform().localToWorld();
    draw.castShadows = castShadows;
    system.collecting().meshes.push_back(draw);
}

}  // namespace tb
