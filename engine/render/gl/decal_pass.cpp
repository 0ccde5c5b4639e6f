/*
 * Projects decal textures onto the surfaces already in the depth texture. Each decal is an
 * instanced box; for every pixel it covers, the fragment shader rebuilds the world position from
 * depth, moves it into the box's space and discards it when outside. init uploads the box once and
 * must come before draw, which streams the plan's instances and issues one instanced call per
 * batch. The attribute locations in the shader, init and draw have to agree.
 */
#include "engine/render/gl/decal_pass.hpp"

#include <cstddef>

#include "engine/assets/generated/box_mesh.hpp"
#include "engine/render/gl/gl_meshes.hpp"
#include "engine/render/gl/scene_uniforms.hpp"

namespace tb::gl {
namespace {

// A mat4 attribute takes four consecutive locations, so the matrices fill 4 to 7 and 8 to 11, and
// the colour follows at 12. vUp is the box's local y axis in world space, the direction the decal
// is projected along.
constexpr const char* kDecalVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aModel;
layout(location = 8) in mat4 aWorldToDecal;
layout(location = 12) in vec4 aColor;
uniform mat4 uViewProjection;
flat out mat4 vWorldToDecal;
flat out vec3 vUp;
flat out vec4 vColor;
void main() {
    vWorldToDecal = aWorldToDecal;
    vUp = normalize(aModel[1].xyz);
    vColor = aColor;
    gl_Position = uViewProjection * aModel * vec4(aPosition, 1.0);
}
)";

// uFog and fogAmount come from the fog snippet that init splices in. The normal is taken from
// screen derivatives of the position, and abs makes its sign irrelevant. Surfaces within 60
// degrees of facing vUp keep full strength, and those beyond about 75 are discarded. Local x and z
// in -0.5 to 0.5 become texture coordinates 0 to 1, with z flipped.
constexpr const char* kDecalFragment = R"(#version 300 es
precision highp float;
precision highp sampler2D;
flat in mat4 vWorldToDecal;
flat in vec3 vUp;
flat in vec4 vColor;
uniform sampler2D uDepth;
uniform sampler2D uTexture;
uniform mat4 uInverseViewProjection;
uniform vec2 uViewportSize;
out vec4 fragColor;
void main() {
    vec2 screen = gl_FragCoord.xy / uViewportSize;
    float depth = texture(uDepth, screen).r;
    vec4 point = uInverseViewProjection * vec4(vec3(screen, depth) * 2.0 - 1.0, 1.0);
    vec3 world = point.xyz / point.w;
    // Surfaces turned away from the projection (walls inside the box) fade out.
    vec3 surfaceNormal = normalize(cross(dFdx(world), dFdy(world)));
    float facing = smoothstep(0.25, 0.5, abs(dot(surfaceNormal, vUp)));
    vec3 local = (vWorldToDecal * vec4(world, 1.0)).xyz;
    if (any(greaterThan(abs(local), vec3(0.5))) || facing <= 0.0) discard;
    vec4 texel = texture(uTexture, vec2(local.x + 0.5, 0.5 - local.z));
    vec4 colour = texel * vColor;
    fragColor = vec4(mix(colour.rgb, uFog.rgb, fogAmount(world)), colour.a * facing);
}
)";

struct DecalGpuInstance {
    Mat4 model;
    Mat4 worldToDecal;
    Vec4 color;
};
// draw uploads plan.decals just as they lie in memory, so a change to DecalInstance that alters
// its size stops the build here.
static_assert(sizeof(DecalGpuInstance) == sizeof(DecalInstance));

}  // namespace

void DecalPass::init(ProgramBatch& programs) {
    program_ = programs.start("decal", kDecalVertex, withSnippet(kDecalFragment, kFogGlsl));

    // The unit box, drawn inside out: its far faces cover the right pixels even with the camera
    // inside the box.
    const MeshData box = makeBox(Vec3(1.0f));
    // The shader reads nothing but the position of each box vertex, so the other vertex data is
    // not uploaded.
    std::vector<Vec3> positions;
    for (const Vertex& v : box.vertices)
        positions.push_back(v.position);
    cubeIndexCount_ = static_cast<GLsizei>(box.indices.size());

    vertexArray_ = VertexArray::create();
    cube_ = Buffer::create();
    cubeIndices_ = Buffer::create();
    instances_ = Buffer::create();
    glBindVertexArray(vertexArray_.id());
    glBindBuffer(GL_ARRAY_BUFFER, cube_.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(positions.size() * sizeof(Vec3)),
                 positions.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
    // The vertex array records this index buffer, so it has to be bound while the vertex array is.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, cubeIndices_.id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(box.indices.size() * sizeof(std::uint32_t)),
                 box.indices.data(), GL_STATIC_DRAW);
    // Divisor 1 steps these once per instance instead of once per vertex. Their pointers are set
    // in draw, because they differ for each batch.
    for (GLuint location = 4; location <= 12; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
    }
    glBindVertexArray(0);
}

void DecalPass::draw(const FramePlan& plan, const Texture& depth, PixelSize size,
                     TextureStore& textures, StateCache& state, DrawCounter& counter) {
    // Leaves before any GL state is touched.
    if (plan.decalBatches.empty()) return;
    const Program& p = *program_;
    state.use(p);
    setCameraAndFog(state, p, plan);
    state.set(p, "uInverseViewProjection", glm::inverse(plan.camera.viewProjection));
    state.set(p, "uViewportSize",
              Vec2(static_cast<float>(size.width), static_cast<float>(size.height)));
    // Texture units: these numbers must match the units bound below, 0 for depth and 1 for the
    // decal.
    state.set(p, "uDepth", 0);
    state.set(p, "uTexture", 1);
    state.bindTexture(0, depth.id());

    // The far faces usually lie behind the surface that receives the decal, so a depth test would
    // reject them; the shader compares against the depth texture itself.
    state.enable(GL_DEPTH_TEST, false);
    state.depthMask(false);
    // The box's far faces, wound as authored.
    state.enable(GL_CULL_FACE, true);
    // Dropping the front faces also leaves a single layer of the box over each pixel, so a decal
    // is blended once and not twice.
    state.cullFace(GL_FRONT);
    state.frontFace(GL_CCW);
    state.enable(GL_BLEND, true);
    // The last two factors leave the target's alpha as it was.
    state.blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);

    state.bindVertexArray(vertexArray_.id());
    // The attribute pointers below refer to whichever array buffer is bound when they are set, so
    // the instance buffer has to be bound by then.
    streamBuffer(GL_ARRAY_BUFFER, instances_, std::span<const DecalInstance>(plan.decals));
    constexpr GLsizei stride = sizeof(DecalInstance);
    for (const DecalBatch& b : plan.decalBatches) {
        // OpenGL ES 3.0 has no base-instance draw, so the pointers are moved to the batch's first
        // instance instead. At 144 bytes each, a batch starting at instance 3 begins at byte 432.
        const std::size_t base = static_cast<std::size_t>(b.firstInstance) * stride;
        for (GLuint column = 0; column < 4; ++column) {
            glVertexAttribPointer(
                4 + column, 4, GL_FLOAT, GL_FALSE, stride,
                byteOffset(base + offsetof(DecalInstance, model) + column * sizeof(Vec4)));
            glVertexAttribPointer(
                8 + column, 4, GL_FLOAT, GL_FALSE, stride,
                byteOffset(base + offsetof(DecalInstance, worldToDecal) + column * sizeof(Vec4)));
        }
        glVertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, stride,
                              byteOffset(base + offsetof(DecalInstance, color)));
        textures.bind(1, b.texture, nullptr, state);
        glDrawElementsInstanced(GL_TRIANGLES, cubeIndexCount_, GL_UNSIGNED_INT, nullptr,
                                b.instanceCount);
        counter.add(12LL * b.instanceCount);
    }
    // The depth texture goes back to being a target; unbind it from sampling.
    state.bindTexture(0, 0);
}

}  // namespace tb::gl
