#pragma once
// The 2D overlay over the finished scene: quads in window pixels, clipped by scissor.
#include <optional>
#include <string>

#include "engine/core/result.hpp"
#include "engine/render/font_atlas.hpp"
#include "engine/render/frame_plan.hpp"
#include "engine/render/gl/gl_program.hpp"
#include "engine/render/gl/gl_state.hpp"
#include "engine/render/gl/gl_textures.hpp"

namespace tb::gl {

class OverlayPass {
public:
    // Starts its programs in `programs`; they are usable once the batch is finished.
    void init(ProgramBatch& programs);
    // `fonts` is only read when a batch uses the font atlas.
    // Leaves the scissor test off, for the blits after it.
    void draw(const FramePlan& plan, TextureStore& textures, const FontAtlas* fonts,
              StateCache& state, DrawCounter& counter);

private:
    std::optional<Program> program_;
    VertexArray vertexArray_;
    Buffer vertices_;
    Buffer indices_;
};

}  // namespace tb::gl
