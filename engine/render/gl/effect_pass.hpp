#pragma once
// Lines, particles and flashes: camera-facing geometry built on the CPU, tested against the
// scene's depth but not writing it.
#include <optional>
#include <string>

#include "engine/core/result.hpp"
#include "engine/render/frame_plan.hpp"
#include "engine/render/gl/gl_program.hpp"
#include "engine/render/gl/gl_state.hpp"
#include "engine/render/gl/gl_textures.hpp"

namespace tb::gl {

class EffectPass {
public:
    // Starts its programs in `programs`; they are usable once the batch is finished.
    void init(ProgramBatch& programs);
    // Soft edges fade every quad out over the pixel at its border.
    void draw(const FramePlan& plan, bool softEdges, TextureStore& textures, StateCache& state,
              DrawCounter& counter);

private:
    std::optional<Program> program_;
    VertexArray vertexArray_;
    Buffer vertices_;
    Buffer indices_;
};

}  // namespace tb::gl
