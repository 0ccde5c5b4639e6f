/*
 * Rebuilds a RenderFrame from the scene at each frame end and turns asset names and shared
 * pictures into renderer handles. frameEnd resets the frame, then the contributors write into it
 * through collecting(), offerCamera() and offerLight(), asking for mesh and texture handles as
 * they go. The painters follow, so they see the gathered scene, and the renderer gets the result
 * last. The handle caches outlive the frame, so an upload serves later frames too.
 */
#include "engine/render/render_system.hpp"

#include "engine/assets/generated/mesh_varieties.hpp"
#include "engine/core/scene.hpp"

namespace tb {

RenderSystem::RenderSystem(std::unique_ptr<Renderer> renderer, AssetCache& assets)
    : renderer_(std::move(renderer)), assets_(assets) {}

void RenderSystem::frameEnd(Scene& scene, float) {
    frame_.clearDraws();
    // What no component sets this frame falls back to the defaults: no light, plain sky.
    const RenderFrame defaults;
    frame_.camera = defaults.camera;
    frame_.light = defaults.light;
    // The default DirectionalLight has intensity 1 and casts shadows, so both are turned off here,
    // or a scene that offers no light would still be lit.
    frame_.light.intensity = 0.0f;
    frame_.light.shadows = false;
    frame_.ambient = defaults.ambient;
    frame_.fog = defaults.fog;
    frame_.sky = defaults.sky;
    haveCamera_ = false;
    haveLight_ = false;

    refreshContributors(scene);
    contributors_.forEachOnActive([this](const OrderedComponents<RenderContributor>::Entry& e) {
        if (e.component->enabled()) e.picked->contribute(*this);
    });
    const PixelSize window = renderer_->size();
    for (const Painter& paint : painters_)
        paint(frame_, window);
    if (drawing_) renderer_->render(frame_);
    // Must follow the draw: the frame may still name a texture whose picture lost its last holder
    // while the frame was being gathered.
    releaseLostImages();
}

void RenderSystem::prepare(const Scene& scene) {
    for (const SceneObject* object : scene.ordered())
        prepare(*object);
}

void RenderSystem::prepare(const SceneObject& object) {
    for (const auto& component : object.components()) {
        if (RenderContributor* contributor = contributorOf(*component)) contributor->prepare(*this);
    }
}

void RenderSystem::refreshContributors(const Scene& scene) {
    // The version alone is not enough, as two scenes can stand at the same number.
    if (contributorsScene_ == &scene && contributorsVersion_ == scene.structureVersion()) return;
    contributors_.build(scene.ordered(), scene.subtreeEnds(),
                        [this](Component& c) { return contributorOf(c); });
    contributorsScene_ = &scene;
    contributorsVersion_ = scene.structureVersion();
}

RenderContributor* RenderSystem::contributorOf(Component& component) {
    const std::type_info* type = &typeid(component);
    auto known = contributes_.find(type);
    if (known == contributes_.end()) {
        known = contributes_.emplace(type, dynamic_cast<RenderContributor*>(&component) != nullptr)
                    .first;
    }
    // A known yes still needs the cast, because it yields the pointer to the RenderContributor
    // part of this object.
    return known->second ? dynamic_cast<RenderContributor*>(&component) : nullptr;
}

void RenderSystem::releaseLostImages() {
    for (auto it = heldImages_.begin(); it != heldImages_.end();) {
        if (it->second.image.expired()) {
            renderer_->destroyTexture(it->second.texture);
            it = heldImages_.erase(it);
        } else {
            ++it;
        }
    }
}

void RenderSystem::offerCamera(const CameraView& view, float depth) {
    // At equal depth the first offer stays: depths 0, 5, 5 leave the second camera. haveCamera_ is
    // tested first because cameraDepth_ still holds the previous frame's value.
    if (haveCamera_ && depth <= cameraDepth_) return;
    frame_.camera = view;
    cameraDepth_ = depth;
    haveCamera_ = true;
}

void RenderSystem::offerLight(const DirectionalLight& light) {
    if (haveLight_) return;
    frame_.light = light;
    haveLight_ = true;
}

MeshHandle RenderSystem::mesh(std::string_view name) {
    if (name.empty()) return {};
    if (auto it = meshes_.find(name); it != meshes_.end()) return it->second;
    MeshHandle handle;
    if (const std::shared_ptr<const MeshData> data = assets_.get<MeshData>(name)) {
        handle = renderer_->createMesh(*data, name);
    }
    // A null handle is stored too, so a name that failed is not asked of the assets again.
    meshes_.emplace(std::string(name), handle);
    return handle;
}

MeshHandle RenderSystem::meshFor(std::string_view name, Vec3 placedAt) {
    if (!assets_.defines<MeshVarieties>(name)) return mesh(name);
    return mesh(varietyAt(*assets_.get<MeshVarieties>(name), placedAt));
}

TextureHandle RenderSystem::texture(std::string_view name) {
    if (name.empty()) return {};
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    TextureHandle handle;
    if (const std::shared_ptr<const Image> image = assets_.get<Image>(name)) {
        handle = renderer_->createTexture(*image, {}, name);
    }
    textures_.emplace(std::string(name), handle);
    return handle;
}

TextureHandle RenderSystem::texture(const std::shared_ptr<const Image>& image) {
    if (!image || image->empty()) return {};
    // A new address gets an empty entry here; its null texture fails the test below, and
    // destroying a null handle does nothing.
    HeldImage& held = heldImages_[image.get()];
    if (held.texture && held.image.lock() == image) return held.texture;
    // A new picture, or one that took the address of a picture gone since the last frame.
    renderer_->destroyTexture(held.texture);
    held = {image, renderer_->createTexture(*image, {false, true}, "sprite")};
    return held.texture;
}

}  // namespace tb
