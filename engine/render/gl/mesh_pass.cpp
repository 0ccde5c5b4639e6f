/*
 * Draws instanced mesh batches, first as depth seen from the light, then lit with shadows and fog.
 * The draws dereference both programs, so init must have run and its batch be finished. When
 * shadows are on, drawShadowMap has to fill the map before drawBatches samples it on texture unit
 * 1. Both look up a batch's mesh by handle and its instance data by the batch's index in its list,
 * and skip the batch if either is missing.
 */
#include "engine/render/gl/mesh_pass.hpp"

#include <cmath>

#include "engine/render/gl/scene_uniforms.hpp"

namespace tb::gl {
namespace {

// A matrix attribute takes one location per column, so aModel fills 4 to 7 and aNormalMatrix 8 to
// 10; a new attribute has to start at 11.
constexpr const char* kLitVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;
layout(location = 8) in mat3 aNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;
uniform vec2 uUvScale;
uniform vec2 uUvOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadow;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vec3 normal = normalize(aNormalMatrix * aNormal);
    vWorld = world.xyz;
    vNormal = normal;
    vUv = aUv * uUvScale + uUvOffset;
    vColor = aColor;
    // Looking up the map a little off the surface keeps it from shadowing itself.
    vShadow = uShadowMatrix * vec4(world.xyz + normal * uShadowNormalOffset, 1.0);
    gl_Position = uViewProjection * world;
}
)";

// The camera position and fog names are declared by the snippet that init splices in, so this
// source does not compile alone. Points outside the shadow map count as lit. Shadow strength sets
// how dark a shadow gets: at 0.6 with a third of the lookups lit, sunlight is 1 - 0.6 * 0.667 =
// 0.6. Surfaces turned away from the light skip the lookup, as their diffuse term is zero anyway.
// A detail distance of 20 starts fading at 6 and shows only the average from 20 on, which needs a
// texture uploaded with mip levels.
constexpr const char* kLitFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadow;
uniform vec4 uBaseColor;
uniform sampler2D uMainTexture;
uniform int uUnlit;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uShadows;
uniform int uShadowTaps;
uniform float uShadowStrength;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
uniform float uDetailDistance;
out vec4 fragColor;

float sunlight() {
    if (uShadows == 0) return 1.0;
    vec3 p = vShadow.xyz / vShadow.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float sum = 0.0;
    float taps = 0.0;
    if (uShadowTaps >= 9) {
        // Nine filtered lookups a texel apart: an edge three texels soft.
        for (int y = -1; y <= 1; ++y)
            for (int x = -1; x <= 1; ++x) {
                sum += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel, p.z));
                taps += 1.0;
            }
    } else if (uShadowTaps >= 4) {
        for (int i = 0; i < 4; ++i) {
            vec2 o = vec2(i == 1 || i == 3 ? 0.5 : -0.5, i >= 2 ? 0.5 : -0.5);
            sum += texture(uShadowMap, vec3(p.xy + o * uShadowTexel, p.z));
            taps += 1.0;
        }
    } else {
        sum = texture(uShadowMap, p);
        taps = 1.0;
    }
    return mix(1.0, sum / taps, uShadowStrength);
}

// Colours are authored as they show on screen; light adds up in linear terms (the light and
// ambient uniforms come linear already).
vec3 toLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 toScreen(vec3 c) { return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)); }
// A filmic curve: highlights roll off instead of clipping to flat white.
vec3 toneMap(vec3 x) {
    return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}

// The texture, its detail fading into its average (the last mip level) towards the detail
// distance: grain up close, no shimmer far off. A negative distance asks for the average only.
vec4 surface() {
    if (uDetailDistance == 0.0) return texture(uMainTexture, vUv);
    vec4 average = textureLod(uMainTexture, vUv, 16.0);
    if (uDetailDistance < 0.0) return average;
    float d = distance(vWorld, uCameraPosition);
    float far = smoothstep(0.3 * uDetailDistance, uDetailDistance, d);
    return mix(texture(uMainTexture, vUv), average, far);
}

void main() {
    vec4 albedo = uBaseColor * vColor * surface();
    vec3 colour = albedo.rgb;
    if (uUnlit == 0) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        float diffuse = max(dot(n, -uLightDirection), 0.0);
        float lit = diffuse > 0.0 ? sunlight() : 1.0;
        // Sky light from above, less bounced up from the ground.
        float sky = 0.7 + 0.45 * n.y;
        vec3 light = uAmbient * sky + uLightColor * diffuse * lit;
        vec3 shaded = toLinear(albedo.rgb) * light * 1.35;
        // A touch less saturated than the raw product, as sunlit colours look outdoors.
        shaded = mix(shaded, vec3(dot(shaded, vec3(0.2126, 0.7152, 0.0722))), 0.12);
        colour = toScreen(toneMap(shaded));
    }
    colour = mix(colour, uFog.rgb, fogAmount(vWorld));
    fragColor = vec4(colour, albedo.a);
}
)";

// Position and model matrix keep the lit shader's locations, so mesh and instance data laid out
// for one program suit the other.
constexpr const char* kDepthVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aModel;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * aModel * vec4(aPosition, 1.0);
}
)";

// Depth is written without any shader output, but ES still requires a fragment shader to link.
constexpr const char* kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Clip space [-1, 1] to texture space [0, 1].
const Mat4 kClipToTexture(0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1);

// Authored colours are as seen on screen; the shader adds light up in linear terms.
Vec3 linearColour(const Color& c, float scale = 1.0f) {
    // Negative channels are raised to zero first, since pow of a negative base is undefined. The
    // scale comes after the curve, so it multiplies linear light: 0.5 becomes about 0.218, and
    // intensity 2 makes that 0.435.
    return glm::pow(glm::max(Vec3(c.r, c.g, c.b), Vec3(0.0f)), Vec3(2.2f)) * scale;
}

}  // namespace

void MeshPass::init(ProgramBatch& programs) {
    lit_ = programs.start("lit mesh", kLitVertex, withSnippet(kLitFragment, kFogGlsl));
    depth_ = programs.start("shadow depth", kDepthVertex, kDepthFragment);
}

void MeshPass::drawShadowMap(const FramePlan& plan, MeshStore& meshes, const ShadowMap& map,
                             StateCache& state, DrawCounter& counter) {
    // Without shadows the lit pass reads no map, so none is cleared (a large one left from a
    // higher level would cost as much as a frame's pixels on a low one).
    if (!plan.shadow.enabled) return;
    map.bind();
    // glClear obeys the depth mask, which the sky and transparent draws leave off, so it must be
    // on before the clear or the old map would survive.
    state.depthMask(true);
    glClear(GL_DEPTH_BUFFER_BIT);
    state.enable(GL_DEPTH_TEST, true);
    state.depthFunc(GL_LESS);
    // Casters drawn from both sides: thin props and open meshes still throw a shadow.
    state.enable(GL_CULL_FACE, false);
    // Pushes stored depths away from the light, more on steep slopes, so that surfaces do not
    // shadow themselves. The lit shader's normal offset works to the same end.
    state.enable(GL_POLYGON_OFFSET_FILL, true);
    glPolygonOffset(1.5f, 2.0f);
    const Program& p = *depth_;
    state.use(p);
    state.set(p, "uLightViewProjection", plan.shadow.viewProjection);
    // The index goes to bindForBatch to pick the batch's instances, so it has to count skipped
    // batches too.
    for (std::size_t i = 0; i < plan.shadowBatches.size(); ++i) {
        const MeshBatch& b = plan.shadowBatches[i];
        GpuMesh* mesh = meshes.find(b.mesh);
        if (!mesh || !meshes.bindForBatch(BatchList::Shadow, i, state)) continue;
        glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                b.instanceCount);
        counter.add(static_cast<long long>(b.trianglesPerInstance) * b.instanceCount);
    }
    // Left on, the offset would shift the depths of the scene's own triangles as well.
    state.enable(GL_POLYGON_OFFSET_FILL, false);
}

void MeshPass::drawBatches(const RenderFrame& frame, const FramePlan& plan, bool transparent,
                           MeshStore& meshes, TextureStore& textures, const ShadowMap& map,
                           StateCache& state, DrawCounter& counter) {
    const std::vector<MeshBatch>& batches =
        transparent ? plan.transparentBatches : plan.opaqueBatches;
    if (batches.empty()) return;

    const Program& p = *lit_;
    state.use(p);
    setCameraAndFog(state, p, plan);
    const DirectionalLight& light = frame.light;
    const float lengthSq = glm::dot(light.direction, light.direction);
    // A zero direction cannot be normalised and would give NaN, so the light then shines straight
    // down.
    state.set(p, "uLightDirection",
              lengthSq > 0.0f ? light.direction / std::sqrt(lengthSq) : Vec3(0, -1, 0));
    state.set(p, "uLightColor", linearColour(light.color, light.intensity));
    state.set(p, "uAmbient", linearColour(frame.ambient));
    state.set(p, "uShadows", plan.shadow.enabled ? 1 : 0);
    state.set(p, "uShadowStrength", light.shadowStrength);
    state.set(p, "uShadowTaps", shadowTaps_);
    // Multiplied on the left, so it applies last: light clip coordinates -1, 0 and 1 become 0, 0.5
    // and 1. Depth is mapped too, to match the values stored in the map.
    state.set(p, "uShadowMatrix", kClipToTexture * plan.shadow.viewProjection);
    // One and a half shadow texels in world units: a texel 0.04 wide moves the lookup 0.06 along
    // the normal.
    state.set(p, "uShadowNormalOffset", plan.shadow.texelWorldSize * 1.5f);
    state.set(p, "uShadowTexel", Vec2(1.0f / static_cast<float>(map.size())));
    state.set(p, "uMainTexture", 0);
    // Needed even with shadows off: a shadow sampler and an ordinary one pointing at the same unit
    // make the draw call fail.
    state.set(p, "uShadowMap", 1);
    state.bindTexture(1, map.depth().id());

    state.enable(GL_DEPTH_TEST, true);
    state.depthFunc(GL_LESS);
    if (transparent) {
        // Transparent surfaces are still hidden by solid ones but do not write depth, so they
        // cannot cut out others behind them. They blend in the plan's order.
        state.depthMask(false);
        state.enable(GL_BLEND, true);
        // The target's alpha stays 1 so screenshots come out opaque.
        state.blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    } else {
        state.depthMask(true);
        state.enable(GL_BLEND, false);
    }

    // Must name the same list as the batches chosen above, because bindForBatch finds instances by
    // list and index.
    const BatchList list = transparent ? BatchList::Transparent : BatchList::Opaque;
    for (std::size_t i = 0; i < batches.size(); ++i) {
        const MeshBatch& b = batches[i];
        GpuMesh* mesh = meshes.find(b.mesh);
        if (!mesh) continue;
        const Material& m = b.material;
        state.enable(GL_CULL_FACE, !m.doubleSided);
        if (!m.doubleSided) state.cullFace(GL_BACK);
        // Mirroring reverses a triangle's winding. Without the swap, culling would remove the
        // outer faces, and the shader's gl_FrontFacing test would flip normals the wrong way.
        state.frontFace(b.mirrored ? GL_CW : GL_CCW);
        // Solid batches ignore the material's alpha and pass 1.
        state.set(
            p, "uBaseColor",
            Vec4(m.baseColor.r, m.baseColor.g, m.baseColor.b, transparent ? m.baseColor.a : 1.0f));
        state.set(p, "uUvScale", m.mainTextureScale);
        state.set(p, "uUvOffset", m.mainTextureOffset);
        state.set(p, "uUnlit", m.unlit ? 1 : 0);
        // With detail off, a distance of 12 is sent as -1, which selects the average colour. A
        // distance of 0 stays 0, so textures without one remain sharp.
        state.set(p, "uDetailDistance",
                  m.detailDistance > 0.0f && !textureDetail_ ? -1.0f : m.detailDistance);
        // White leaves the base colour unchanged when multiplied, so untextured materials need no
        // shader of their own.
        textures.bindOrWhite(0, m.mainTexture, state);
        if (!meshes.bindForBatch(list, i, state)) continue;
        glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                b.instanceCount);
        counter.add(static_cast<long long>(b.trianglesPerInstance) * b.instanceCount);
    }
}

}  // namespace tb::gl
