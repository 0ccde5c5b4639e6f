#pragma once
// Uniforms several scene shaders share: the camera and the fog.
#include "engine/render/frame_plan.hpp"
#include "engine/render/gl/gl_program.hpp"
#include "engine/render/gl/gl_state.hpp"

namespace tb::gl {

// GLSL every fogged shader includes after its precision lines.
inline constexpr const char* kFogGlsl = R"(
uniform vec3 uCameraPosition;
uniform vec4 uFog;       // rgb colour, a: 1 when on
uniform vec2 uFogRange;  // start, end
float fogAmount(vec3 world) {
    if (uFog.a < 0.5) return 0.0;
    float d = distance(world, uCameraPosition);
    return clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-4), 0.0, 1.0);
}
)";

inline void setCameraAndFog(StateCache& state, const Program& p, const FramePlan& plan) {
    state.set(p, "uViewProjection", plan.camera.viewProjection);
    state.set(p, "uCameraPosition", plan.camera.position);
    const Fog& fog = plan.fog;
    state.set(p, "uFog", Vec4(fog.color.r, fog.color.g, fog.color.b, fog.enabled ? 1.0f : 0.0f));
    state.set(p, "uFogRange", Vec2(fog.start, fog.end));
}

// Inserts `snippet` after the "precision" lines at the head of an ES shader.
std::string withSnippet(const char* source, const char* snippet);

}  // namespace tb::gl
