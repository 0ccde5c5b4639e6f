#pragma once
// Box decals: each box reads back the scene's depth, finds the surface point behind every pixel
// it covers and, where that point lies inside the box, paints its texture there.
#include <optional>
#include <string>

#include "engine/core/result.hpp"
#include "engine/render/frame_plan.hpp"
#include "engine/render/gl/gl_program.hpp"
#include "engine/render/gl/gl_state.hpp"
#include "engine/render/gl/gl_targets.hpp"
#include "engine/render/gl/gl_textures.hpp"

namespace tb::gl {

class DecalPass {
public:
    // Starts its programs in `programs`; they are usable once the batch is finished.
    void init(ProgramBatch& programs);
    // Draws into the bound target, reading the solid scene's depth from `depth`, `size` pixels.
    void draw(const FramePlan& plan, const Texture& depth, PixelSize size, TextureStore& textures,
              StateCache& state, DrawCounter& counter);

private:
    std::optional<Program> program_;
    VertexArray vertexArray_;
    Buffer cube_;
    Buffer cubeIndices_;
    Buffer instances_;
    GLsizei cubeIndexCount_ = 0;
};

}  // namespace tb::gl
