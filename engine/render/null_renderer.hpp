#pragma once
// A renderer that draws nothing and remembers what it would have drawn: tests and headless runs
// see the same culled, batched plan a window would get.
#include "engine/render/renderer.hpp"

namespace tb {

class NullRenderer final : public Renderer {
public:
    explicit NullRenderer(PixelSize size = {1280, 720}) : size_(size) {}

    PixelSize size() const override { return size_; }
    void resize(PixelSize size) override { size_ = size; }
    // A blank picture of the current size.
    Image readPixels() override { return Image(size_.width, size_.height); }

    int framesRendered() const { return frames_; }
    const RenderFrame& lastFrame() const { return lastFrame_; }
    const FramePlan& lastPlan() const { return lastPlan_; }
    // Instances of `mesh` the last frame drew in the camera's view.
    int drawnInstances(MeshHandle mesh) const;
    std::size_t liveMeshes() const { return meshes_.size(); }
    std::size_t liveTextures() const { return textures_.size(); }

protected:
    void uploadMesh(MeshHandle handle, const MeshData&) override { meshes_.insert(handle.id); }
    void releaseMesh(MeshHandle handle) override { meshes_.erase(handle.id); }
    void uploadTexture(TextureHandle handle, const Image&, const TextureSettings&) override {
        textures_.insert(handle.id);
    }
    void releaseTexture(TextureHandle handle) override { textures_.erase(handle.id); }
    FrameStats draw(const RenderFrame& frame, const FramePlan& plan) override;
    int shadowMapSize() const override { return 2048; }

private:
    PixelSize size_;
    int frames_ = 0;
    RenderFrame lastFrame_;
    FramePlan lastPlan_;
    std::unordered_set<std::uint32_t> meshes_;
    std::unordered_set<std::uint32_t> textures_;
};

}  // namespace tb
