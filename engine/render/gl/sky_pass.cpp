#include "engine/render/gl/sky_pass.hpp"

namespace tb::gl {
namespace {

// One triangle over the whole screen at the far plane.
constexpr const char* kVertex = R"(#version 300 es
precision highp float;
out vec2 vNdc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

constexpr const char* kFragment = R"(#version 300 es
precision highp float;
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
    vec4 nearPoint = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 ray = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    float height = sqrt(clamp(ray.y, 0.0, 1.0));
    fragColor = vec4(mix(uHorizon, uTop, height), 1.0);
}
)";

}  // namespace

bool SkyPass::init(bool gles, std::string& error) {
    program_ = Program::build("sky", kVertex, kFragment, gles, error);
    empty_ = VertexArray::create();
    return program_.has_value();
}

void SkyPass::draw(const RenderFrame& frame, const FramePlan& plan, DrawCounter& counter) {
    program_->use();
    program_->set("uInverseViewProjection", glm::inverse(plan.camera.viewProjection));
    program_->set("uTop", Vec3(frame.sky.top.r, frame.sky.top.g, frame.sky.top.b));
    program_->set("uHorizon", Vec3(frame.sky.horizon.r, frame.sky.horizon.g, frame.sky.horizon.b));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(empty_.id());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    counter.add(1);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

}  // namespace tb::gl
