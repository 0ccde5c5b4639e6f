/*
 * Turns the component's fields into one mesh draw per contribution. Mesh and texture names become
 * handles through two small caches, which ask the system again only when the name or the system
 * changes. Preparing fills the same caches, so a later contribution finds the handles ready.
 * Placement and material values are read fresh each time, so changing them needs no new lookup.
 */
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
        .field("castShadows", &MeshRenderer::castShadows)
        .field("detailDistance", &MeshRenderer::detailDistance);
}

MeshHandle MeshRenderer::meshHandle(RenderSystem& system) {
    // Scenery stands still, so where it stood when first drawn picks its variety for good.
    return mesh_.get(system, mesh, [&] { return system.meshFor(mesh, transform().position()); });
}

TextureHandle MeshRenderer::textureHandle(RenderSystem& system) {
    return texture_.get(system, mainTexture, [&] { return system.texture(mainTexture); });
}

void MeshRenderer::prepare(RenderSystem& system) {
    meshHandle(system);
    textureHandle(system);
}

void MeshRenderer::contribute(RenderSystem& system) {
    const MeshHandle handle = meshHandle(system);
    // Without a mesh the draw is dropped before its texture is looked up.
    if (!handle) return;
    MeshDraw draw;
    draw.mesh = handle;
    draw.material = {color, textureHandle(system), mainTextureOffset, mainTextureScale,
                     unlit, transparent,           doubleSided,       detailDistance};
    draw.model = transform().localToWorld();
    draw.castShadows = castShadows;
    system.collecting().meshes.push_back(draw);
}

}  // namespace tb
