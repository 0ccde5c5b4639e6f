/*
 * Draws the plan's 2D batches over the scene, blended and without a depth test. init records the
 * vertex layout once in a vertex array; each draw refills its vertex and index buffers from the
 * plan, then issues one indexed draw per batch in plan order, so later batches cover earlier ones.
 * The texture store reports for each batch whether the font atlas was bound, which decides how the
 * shader reads the texel.
 */
#include "engine/render/gl/overlay_pass.hpp"

#include <cmath>
#include <cstddef>

#include "engine/render/gl/gl_meshes.hpp"

namespace tb::gl {
namespace {

// Positions are pixels from the top left, so y is negated for GL. In an 800 by 600 viewport, (200,
// 150) becomes (-0.5, 0.5).
constexpr const char* kOverlayVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uViewportSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    vec2 ndc = aPosition / uViewportSize * 2.0 - 1.0;
    gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
}
)";

constexpr const char* kOverlayFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uCoverage;
out vec4 fragColor;
void main() {
    vec4 texel = texture(uTexture, vUv);
    fragColor = uCoverage == 1 ? vec4(vColor.rgb, vColor.a * texel.r) : texel * vColor;
}
)";

}  // namespace

void OverlayPass::init(ProgramBatch& programs) {
    program_ = programs.start("overlay", kOverlayVertex, kOverlayFragment);
    vertexArray_ = VertexArray::create();
    vertices_ = Buffer::create();
    indices_ = Buffer::create();
    glBindVertexArray(vertexArray_.id());
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.id());
    // The vertex array records this binding, so it is made while the array is bound and stays with
    // it after the unbind below.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.id());
    constexpr GLsizei stride = sizeof(OverlayVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          byteOffset(offsetof(OverlayVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          byteOffset(offsetof(OverlayVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          byteOffset(offsetof(OverlayVertex, color)));
    glBindVertexArray(0);
}

void OverlayPass::draw(const FramePlan& plan, TextureStore& textures, const FontAtlas* fonts,
                       StateCache& state, DrawCounter& counter) {
    if (plan.overlayBatches.empty()) return;
    const Program& p = *program_;
    state.use(p);
    const Vec2 viewport(static_cast<float>(plan.viewport.width),
                        static_cast<float>(plan.viewport.height));
    state.set(p, "uViewportSize", viewport);
    state.set(p, "uTexture", 0);

    // Bound before the uploads, because the index buffer's binding point belongs to the current
    // vertex array.
    state.bindVertexArray(vertexArray_.id());
    streamBuffer(GL_ARRAY_BUFFER, vertices_, std::span<const OverlayVertex>(plan.overlayVertices));
    streamBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_,
                 std::span<const std::uint32_t>(plan.overlayIndices));

    state.enable(GL_DEPTH_TEST, false);
    state.enable(GL_CULL_FACE, false);
    state.enable(GL_BLEND, true);
    state.blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    for (const OverlayBatch& b : plan.overlayBatches) {
        // An empty clip means no clipping, not that everything is hidden.
        if (b.clip.width > 0.0f && b.clip.height > 0.0f) {
            // Scissor counts rows from the bottom.
            const int x = static_cast<int>(std::floor(b.clip.x));
            // Edges round outwards so partly covered pixels are kept: 10.4 to 20.2 becomes 10 to
            // 21, a width of 11.
            const int right = static_cast<int>(std::ceil(b.clip.right()));
            const int top = static_cast<int>(std::floor(b.clip.y));
            const int bottom = static_cast<int>(std::ceil(b.clip.bottom()));
            state.enable(GL_SCISSOR_TEST, true);
            // With a viewport 600 high, a clip from 100 to 150 starts at row 450 and is 50 high.
            state.scissor(x, plan.viewport.height - bottom, right - x, bottom - top);
        } else {
            state.enable(GL_SCISSOR_TEST, false);
        }
        // If the atlas is asked for but cannot be made, white is bound and this is false, so the
        // quad shows its plain vertex colour.
        const bool coverage = textures.bind(0, b.texture, fonts, state);
        state.set(p, "uCoverage", coverage ? 1 : 0);
        // The offset is in bytes: first index 6 starts at byte 24.
        glDrawElements(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_INT,
                       byteOffset(static_cast<std::size_t>(b.firstIndex) * sizeof(std::uint32_t)));
        counter.add(b.indexCount / 3);
    }
    state.enable(GL_SCISSOR_TEST, false);
}

}  // namespace tb::gl
