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

MeshHandle MeshRenderer::meshHandle(RenderSystem& system) {
    if (mesh_.system != &system || mesh_.name != mesh) {
        mesh_.handle = system.mesh(mesh);
        mesh_.name = mesh;
        mesh_.system = &system;
    }
    return mesh_.handle;
}

TextureHandle MeshRenderer::textureHandle(RenderSystem& system) {
    if (texture_.system != &system || texture_.name != mainTexture) {
        texture_.handle = system.texture(mainTexture);
        texture_.name = mainTexture;
        texture_.system = &system;
    }
    return texture_.handle;
}

void MeshRenderer::prepare(RenderSystem& system) {
    meshHandle(system);
    textureHandle(system);
}

void MeshRenderer::contribute(RenderSystem& system) {
    const MeshHandle handle = meshHandle(system);
    if (!handle) return;
    MeshDraw draw;
    draw.mesh = handle;
    draw.material = {color, textureHandle(system), mainTextureOffset, mainTextureScale,
                     unlit, transparent,           doubleSided};
    draw.model = transform().localToWorld();
    draw.castShadows = castShadows;
    system.collecting().meshes.push_back(draw);
}

}  // namespace tb
