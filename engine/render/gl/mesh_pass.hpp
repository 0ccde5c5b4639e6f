#pragma once
// Meshes: into the shadow map, then solid ones lit and shadowed, then transparent ones.
#include <optional>
#include <string>

#include "engine/core/result.hpp"
#include "engine/render/font_atlas.hpp"
#include "engine/render/frame_plan.hpp"
#include "engine/render/gl/gl_meshes.hpp"
#include "engine/render/gl/gl_program.hpp"
#include "engine/render/gl/gl_state.hpp"
#include "engine/render/gl/gl_targets.hpp"
#include "engine/render/gl/gl_textures.hpp"

namespace tb::gl {

class MeshPass {
public:
    // Starts its programs in `programs`; they are usable once the batch is finished.
    void init(ProgramBatch& programs);

    void drawShadowMap(const FramePlan& plan, MeshStore& meshes, const ShadowMap& map,
                       StateCache& state, DrawCounter& counter);
    // The scene target must be bound. `transparent` picks which batches.
    void drawBatches(const RenderFrame& frame, const FramePlan& plan, bool transparent,
                     MeshStore& meshes, TextureStore& textures, const ShadowMap& map,
                     StateCache& state, DrawCounter& counter);
    // 1, 4 or 9 filtered shadow-map lookups per pixel (the graphics profile's).
    void setShadowTaps(int taps) { shadowTaps_ = taps; }
    // Off: textures with a detail distance show only their average colour.
    void setTextureDetail(bool on) { textureDetail_ = on; }

private:
    int shadowTaps_ = 9;
    bool textureDetail_ = true;
    std::optional<Program> lit_;
    std::optional<Program> depth_;
};

}  // namespace tb::gl
