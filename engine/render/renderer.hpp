#pragma once
// The renderer interface the app and the scene-side components talk to. Resources go up once
// (meshes, RGBA images) and come back as handles; each frame is one RenderFrame. Culling,
// batching and text layout happen here, the same for every backend; a backend only issues the
// resulting plan.
#include <optional>
#include <string_view>
#include <unordered_set>

#include "engine/assets/generated/image.hpp"
#include "engine/assets/generated/mesh_data.hpp"
#include "engine/render/font_atlas.hpp"
#include "engine/render/frame_plan.hpp"
#include "engine/render/graphics_quality.hpp"
#include "engine/render/render_frame.hpp"

namespace tb {

class Renderer {
public:
    virtual ~Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // A broken mesh or image is logged under `name` and gives a null handle.
    MeshHandle createMesh(const MeshData& mesh, std::string_view name = "mesh");
    void destroyMesh(MeshHandle mesh);
    TextureHandle createTexture(const Image& image, const TextureSettings& settings = {},
                                std::string_view name = "texture");
    void destroyTexture(TextureHandle texture);

    void render(const RenderFrame& frame);
    // Figures of the last rendered frame.
    const FrameStats& stats() const { return stats_; }

    // Baked on first use.
    const FontAtlas& fonts() const;

    // The graphics setting the frames are drawn with; effects read its particle share.
    GraphicsQuality graphicsQuality() const { return quality_; }
    const GraphicsProfile& graphics() const { return profile_; }
    void setGraphicsQuality(GraphicsQuality quality);

    // Drawable size in pixels; overlay coordinates are in these pixels.
    virtual PixelSize size() const = 0;
    virtual void resize(PixelSize size) = 0;
    // The last rendered frame, row 0 at the top.
    virtual Image readPixels() = 0;

protected:
    Renderer() = default;

    virtual void uploadMesh(MeshHandle handle, const MeshData& mesh) = 0;
    virtual void releaseMesh(MeshHandle handle) = 0;
    virtual void uploadTexture(TextureHandle handle, const Image& image,
                               const TextureSettings& settings) = 0;
    virtual void releaseTexture(TextureHandle handle) = 0;
    // Issues the plan and returns what that cost.
    virtual FrameStats draw(const RenderFrame& frame, const FramePlan& plan) = 0;
    virtual int shadowMapSize() const = 0;
    // A backend rebuilds what the new profile sizes (shadow map, targets).
    virtual void applyGraphics(const GraphicsProfile& /*profile*/) {}

    bool textureAlive(TextureHandle texture) const { return textures_.count(texture.id) != 0; }

private:
    MeshInfoTable meshes_;
    std::unordered_set<std::uint32_t> textures_;
    std::uint32_t nextMesh_ = 1;
    std::uint32_t nextTexture_ = 1;
    FramePlan plan_;
    FrameStats stats_;
    std::unordered_set<std::uint32_t> reportedMissing_;
    mutable std::optional<FontAtlas> fonts_;
    GraphicsQuality quality_ = GraphicsQuality::High;
    GraphicsProfile profile_ = graphicsProfile(GraphicsQuality::High);
};

// Why a mesh cannot be drawn, or empty when it can.
std::string meshProblem(const MeshData& mesh);

}  // namespace tb
