#pragma once
// Draws a generated mesh at its object's placement with the object's own material. The
// material belongs to this one object: changing its texture offset (the track belts) changes
// no other object.
#include <string>

#include "engine/core/reflection.hpp"
#include "engine/render/render_system.hpp"

namespace tb {

class MeshRenderer : public ComponentOf<MeshRenderer>, public RenderContributor {
public:
    std::string mesh;  // asset name; a kind with varieties draws the one for where it stands
    Color color{1, 1, 1, 1};
    std::string mainTexture;  // asset name; empty for plain colour
    Vec2 mainTextureOffset{0.0f};
    Vec2 mainTextureScale{1.0f};
    bool unlit = false;
    bool transparent = false;
    bool doubleSided = false;
    bool castShadows = true;
    float detailDistance = 0.0f;  // see Material

    static void describe(ClassBuilder<MeshRenderer>& b);

    void contribute(RenderSystem& system) override;
    void prepare(RenderSystem& system) override;

private:
    // The handle last looked up for a name, so a frame's draw asks the system only when the
    // name changed. A copy starts without it: it may draw through another system.
    template <class Handle>
    struct Cached {
        Cached() = default;
        Cached(const Cached&) {}
        Cached& operator=(const Cached&) {
            system = nullptr;
            return *this;
        }
        // The handle for `wanted` in `s`, looked up by `lookup` only when either changed.
        template <class Lookup>
        Handle get(const RenderSystem& s, const std::string& wanted, Lookup lookup) {
            if (system != &s || name != wanted) {
                handle = lookup();
                name = wanted;
                system = &s;
            }
            return handle;
        }
        const RenderSystem* system = nullptr;
        std::string name;
        Handle handle{};
    };
    MeshHandle meshHandle(RenderSystem& system);
    TextureHandle textureHandle(RenderSystem& system);

    Cached<MeshHandle> mesh_;
    Cached<TextureHandle> texture_;
};

}  // namespace tb
