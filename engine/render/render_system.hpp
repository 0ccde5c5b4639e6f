#pragma once
// The scene's renderer: at the end of every frame it asks each active render component of the
// scene, in scene order, to add itself to the frame, lets the painters (the UI) add the
// overlay, and draws. Components reach it with scene().system<RenderSystem>().
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/assets/asset_cache.hpp"
#include "engine/core/ordered_components.hpp"
#include "engine/core/scene_system.hpp"
#include "engine/render/renderer.hpp"

namespace tb {

class Component;
class RenderContributor;
class Scene;
class SceneObject;

class RenderSystem : public SceneSystem {
public:
    // Called after the scene has added itself, before drawing; the UI adds the overlay here.
    using Painter = std::function<void(RenderFrame& frame, PixelSize window)>;

    RenderSystem(std::unique_ptr<Renderer> renderer, AssetCache& assets);

    void frameEnd(Scene& scene, float alpha) override;

    Renderer& renderer() { return *renderer_; }
    // Off: frames are still gathered (effects age, the overlay is laid out) but not drawn, for
    // offscreen runs that keep only some of their frames.
    void setDrawing(bool on) { drawing_ = on; }
    // The frame drawn last.
    const RenderFrame& frame() const { return frame_; }
    void addPainter(Painter painter) { painters_.push_back(std::move(painter)); }
    // Uploads what every renderer of the scene can draw, inactive templates' included (the level
    // maps), so that entering a level builds nothing: its memory is taken once, at load.
    void prepare(const Scene& scene);
    // The same for one object's renderers, for a start-up that prepares a few objects a turn.
    void prepare(const SceneObject& object);

    // Generated meshes and images by asset name, uploaded on first use. An unknown name is
    // logged once and gives a null handle, which draws nothing (or plain colour).
    MeshHandle mesh(std::string_view name);
    // As mesh(name), but where the catalogue has varieties of `name`, the one for an object
    // standing at `placedAt`.
    MeshHandle meshFor(std::string_view name, Vec3 placedAt);
    TextureHandle texture(std::string_view name);
    // A picture held elsewhere (a UI sprite), uploaded once; its texture goes at the end of the
    // first frame after the last holder let go.
    TextureHandle texture(const std::shared_ptr<const Image>& image);

    // What the components add. The camera with the highest depth wins, the first light found
    // lights the scene.
    RenderFrame& collecting() { return frame_; }
    void offerCamera(const CameraView& view, float depth);
    void offerLight(const DirectionalLight& light);

private:
    struct HeldImage {
        std::weak_ptr<const Image> image;
        TextureHandle texture;
    };

    void releaseLostImages();
    // `component` as a contributor, or null. Whether a class contributes is asked of the language
    // once per class: a failed cross-cast compares class names and costs more than the drawing
    // it leads to, for each of the many components that draw nothing.
    RenderContributor* contributorOf(Component& component);

    std::unique_ptr<Renderer> renderer_;
    AssetCache& assets_;
    RenderFrame frame_;
    std::vector<Painter> painters_;
    std::map<std::string, MeshHandle, std::less<>> meshes_;
    std::map<std::string, TextureHandle, std::less<>> textures_;
    std::map<const Image*, HeldImage> heldImages_;
    bool haveCamera_ = false;
    float cameraDepth_ = 0.0f;
    bool haveLight_ = false;
    bool drawing_ = true;
    std::unordered_map<const std::type_info*, bool> contributes_;
    // Every render component of the scene in scene order, switched off or not, taken again only
    // when the scene's structure changed: a frame asks only these whether they are on, instead
    // of every component of every object what it is.
    void refreshContributors(const Scene& scene);
    OrderedComponents<RenderContributor> contributors_;
    const Scene* contributorsScene_ = nullptr;
    std::uint64_t contributorsVersion_ = 0;
};

// A component that adds something to the frame. RenderSystem calls it once per frame while its
// object is active and it is enabled.
class RenderContributor {
public:
    virtual ~RenderContributor() = default;
    virtual void contribute(RenderSystem& system) = 0;
    // Fetches the meshes and textures it will draw (RenderSystem::prepare).
    virtual void prepare(RenderSystem& /*system*/) {}
};

}  // namespace tb
