#pragma once
// The sky gradient, drawn behind everything where the solid scene left the depth untouched.
#include <optional>
#include <string>

#include "engine/core/result.hpp"
#include "engine/render/frame_plan.hpp"
#include "engine/render/gl/gl_program.hpp"
#include "engine/render/gl/gl_state.hpp"

namespace tb::gl {

class SkyPass {
public:
    // Starts its programs in `programs`; they are usable once the batch is finished.
    void init(ProgramBatch& programs);
    void draw(const RenderFrame& frame, const FramePlan& plan, StateCache& state,
              DrawCounter& counter);

private:
    std::optional<Program> program_;
    VertexArray empty_;
};

}  // namespace tb::gl
