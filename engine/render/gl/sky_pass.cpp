/*
 * Paints a gradient, sun and clouds wherever the depth buffer still holds its far value. init
 * starts the program and makes a vertex array without attributes; draw then covers the screen with
 * one triangle at depth 1, and the fragment shader works out a view ray for each pixel. The solid
 * meshes have to be drawn first, or the sky would be shaded behind them for nothing.
 */
#include "engine/render/gl/sky_pass.hpp"

#include <algorithm>

namespace tb::gl {
namespace {

// One triangle over the whole screen at the far plane.
constexpr const char* kSkyVertex = R"(#version 300 es
precision highp float;
out vec2 vNdc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The ray joins the pixel's unprojected near and far points. The square root makes the gradient
// climb fast near the horizon: ray.y 0.25 is already halfway to the top colour. Cloud cover fades
// to zero at ray.y 0.02, where the branch ends, so no edge shows.
constexpr const char* kSkyFragment = R"(#version 300 es
precision highp float;
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform float uOpenAir;
out vec4 fragColor;

float hash(vec2 p) {
    p = fract(p * vec2(123.34, 456.21));
    p += dot(p, p + 45.32);
    return fract(p.x * p.y);
}
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1, 0)), u.x), mix(hash(i + vec2(0, 1)), hash(i + 1.0), u.x),
               u.y);
}

void main() {
    vec4 nearPoint = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 ray = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    float height = sqrt(clamp(ray.y, 0.0, 1.0));
    vec3 colour = mix(uHorizon, uTop, height);
    // The sun: a bright disc in a wide glow.
    float toSun = max(dot(ray, uToSun), 0.0);
    colour += uOpenAir * uSunColor * (pow(toSun, 8.0) * 0.25 + pow(toSun, 900.0) * 1.5);
    // Clouds on a layer overhead, thinning out towards the horizon; both only in open air.
    if (uOpenAir > 0.5 && ray.y > 0.02) {
        vec2 p = ray.xz / (ray.y + 0.08) * 1.6;
        float n = noise(p) * 0.55 + noise(p * 2.3 + 7.1) * 0.3 + noise(p * 5.1 + 3.7) * 0.15;
        float cover = smoothstep(0.5, 0.78, n) * smoothstep(0.02, 0.25, ray.y);
        vec3 cloud = mix(vec3(1.0), uHorizon * 0.9, smoothstep(0.7, 0.95, n) * 0.5);
        colour = mix(colour, cloud, cover * 0.85);
    }
    fragColor = vec4(min(colour, vec3(1.0)), 1.0);
}
)";

}  // namespace

void SkyPass::init(ProgramBatch& programs) {
    program_ = programs.start("sky", kSkyVertex, kSkyFragment);
    // Core profile GL refuses to draw without a vertex array bound, even when the shader reads no
    // attributes.
    empty_ = VertexArray::create();
}

void SkyPass::draw(const RenderFrame& frame, const FramePlan& plan, StateCache& state,
                   DrawCounter& counter) {
    const Program& p = *program_;
    state.use(p);
    state.set(p, "uInverseViewProjection", glm::inverse(plan.camera.viewProjection));
    state.set(p, "uTop", Vec3(frame.sky.top.r, frame.sky.top.g, frame.sky.top.b));
    state.set(p, "uHorizon", Vec3(frame.sky.horizon.r, frame.sky.horizon.g, frame.sky.horizon.b));
    const Vec3 travel = frame.light.direction;
    const float length = glm::length(travel);
    // The light's direction is the way it travels, so the sun lies opposite. A zero direction puts
    // it overhead, matching the lit pass's fallback of light shining down.
    state.set(p, "uToSun", length > 0.0f ? -travel / length : Vec3(0, 1, 0));
    const Color& sun = frame.light.color;
    // Capped so that a light of intensity 3 gives the same glow as one of 1.
    state.set(p, "uSunColor", Vec3(sun.r, sun.g, sun.b) * std::min(frame.light.intensity, 1.0f));
    // A dark sky (the garage's showroom) is a room, not open air.
    const float skyLight = frame.sky.top.r + frame.sky.top.g + frame.sky.top.b;
    // The sum of the three channels decides: (0.1, 0.15, 0.2) gives 0.45 and no sun or clouds,
    // while (0.3, 0.5, 0.8) gives 1.6 and both.
    state.set(p, "uOpenAir", skyLight > 0.6f ? 1.0f : 0.0f);
    state.enable(GL_DEPTH_TEST, true);
    // The triangle's depth equals the cleared value of 1, so GL_LESS would reject it everywhere.
    state.depthFunc(GL_LEQUAL);
    state.depthMask(false);
    state.enable(GL_BLEND, false);
    state.enable(GL_CULL_FACE, false);
    state.bindVertexArray(empty_.id());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    counter.add(1);
}

}  // namespace tb::gl
