/*
 * Draws the plan's effect batches from one vertex stream and one index stream, both uploaded whole
 * each frame. Setup records the attribute layout in a vertex array once. Drawing then refills the
 * same two buffers, so that layout stays valid, and walks the batches in plan order, changing only
 * blending, the additive flag and the texture between them. Setup must come first, because drawing
 * dereferences the program as soon as there is a batch.
 */
#include "engine/render/gl/effect_pass.hpp"

#include <cstddef>

#include "engine/render/gl/gl_meshes.hpp"
#include "engine/render/gl/scene_uniforms.hpp"

namespace tb::gl {
namespace {

constexpr const char* kEffectVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
    vWorld = aPosition;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// fogAmount and uFog come from the fog snippet spliced in at init. With fwidth 0.04, a pixel at uv
// 0.01 is a quarter pixel inside and gets coverage 0.75; the 1e-5 floor avoids dividing by zero
// where uv does not change.
constexpr const char* kEffectFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uAdditive;
uniform int uSoftEdges;
out vec4 fragColor;
// How much of the pixel lies inside the quad, from the texture coordinates that run 0 to 1
// across it: a ribbon's or a sprite's border fades over one pixel instead of stepping.
float edgeCoverage(vec2 uv) {
    vec2 inside = min(uv, 1.0 - uv) / max(fwidth(uv), vec2(1e-5));
    return clamp(min(inside.x, inside.y) + 0.5, 0.0, 1.0);
}
void main() {
    vec4 colour = texture(uTexture, vUv) * vColor;
    if (uSoftEdges == 1) colour.a *= edgeCoverage(vUv);
    float fog = fogAmount(vWorld);
    if (uAdditive == 1) {
        // Added light fades into the fog instead of taking its colour.
        fragColor = vec4(colour.rgb, colour.a * (1.0 - fog));
    } else {
        fragColor = vec4(mix(colour.rgb, uFog.rgb, fog), colour.a);
    }
}
)";

}  // namespace

void EffectPass::init(ProgramBatch& programs) {
    program_ = programs.start("effects", kEffectVertex, withSnippet(kEffectFragment, kFogGlsl));
    vertexArray_ = VertexArray::create();
    vertices_ = Buffer::create();
    indices_ = Buffer::create();
    // Bound before the buffers, since the attribute pointers and the element buffer binding are
    // recorded in whichever vertex array is bound.
    glBindVertexArray(vertexArray_.id());
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.id());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.id());
    constexpr GLsizei stride = sizeof(EffectVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          byteOffset(offsetof(EffectVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, byteOffset(offsetof(EffectVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          byteOffset(offsetof(EffectVertex, color)));
    glBindVertexArray(0);
}

void EffectPass::draw(const FramePlan& plan, bool softEdges, TextureStore& textures,
                      StateCache& state, DrawCounter& counter) {
    if (plan.effectBatches.empty()) return;
    const Program& p = *program_;
    state.use(p);
    setCameraAndFog(state, p, plan);
    state.set(p, "uTexture", 0);
    state.set(p, "uSoftEdges", softEdges ? 1 : 0);

    // Has to precede the index upload: streamBuffer binds the element buffer, which would
    // otherwise replace the one held by another vertex array.
    state.bindVertexArray(vertexArray_.id());
    streamBuffer(GL_ARRAY_BUFFER, vertices_, std::span<const EffectVertex>(plan.effectVertices));
    streamBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_,
                 std::span<const std::uint32_t>(plan.effectIndices));

    state.enable(GL_DEPTH_TEST, true);
    state.depthFunc(GL_LESS);
    state.depthMask(false);
    state.enable(GL_CULL_FACE, false);
    state.enable(GL_BLEND, true);
    for (const EffectBatch& b : plan.effectBatches) {
        // With source 0.4, alpha 0.25 and target 0.8, additive gives 0.1 + 0.8 = 0.9 and ordinary
        // blending 0.1 + 0.6 = 0.7. The last two factors leave the target's alpha as it was.
        state.blendFunc(GL_SRC_ALPHA, b.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA, GL_ZERO,
                        GL_ONE);
        state.set(p, "uAdditive", b.additive ? 1 : 0);
        textures.bind(0, b.texture, nullptr, state);
        // firstIndex counts indices while GL wants bytes, so 6 becomes offset 24. No base vertex
        // is passed: indices count from the start of the shared vertex stream.
        glDrawElements(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_INT,
                       byteOffset(static_cast<std::size_t>(b.firstIndex) * sizeof(std::uint32_t)));
        counter.add(b.indexCount / 3);
    }
}

}  // namespace tb::gl
