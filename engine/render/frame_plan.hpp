#pragma once
// A frame after culling and batching: what a backend issues, in the order it issues it. Both
// the OpenGL backend and the null renderer draw from the same plan, so headless runs see the
// very draws a window would.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/camera_matrices.hpp"
#include "engine/render/render_frame.hpp"

namespace tb {

// What the planner needs to know about an uploaded mesh.
struct MeshInfo {
    Vec3 boundsMin{0.0f};
    Vec3 boundsMax{0.0f};
    int triangles = 0;
};
using MeshInfoTable = std::unordered_map<std::uint32_t, MeshInfo>;

// Textures every backend provides without an upload.
enum class BuiltinTexture { White, SoftSpot, Glow, FontAtlas };

struct TextureRef {
    TextureHandle handle;                            // used when set and alive
    BuiltinTexture builtin = BuiltinTexture::White;  // otherwise
    friend bool operator==(const TextureRef&, const TextureRef&) = default;
};

struct InstanceData {
    Mat4 model{1.0f};
    glm::mat3 normalMatrix{1.0f};
};

// One instanced draw: instances [firstInstance, firstInstance + instanceCount) of `instances`.
struct MeshBatch {
    MeshHandle mesh;
    Material material;
    bool mirrored = false;  // negative-determinant models wind the other way round
    int firstInstance = 0;
    int instanceCount = 0;
    int trianglesPerInstance = 0;
};

struct DecalInstance {
    Mat4 model{1.0f};         // unit cube to world
    Mat4 worldToDecal{1.0f};  // world to the unit cube
    Vec4 color{1.0f};
};

struct DecalBatch {
    TextureRef texture;
    int firstInstance = 0;
    int instanceCount = 0;
};

// Lines, particles and flashes share one vertex format and one shader.
struct EffectVertex {
    Vec3 position{0.0f};
    Vec2 uv{0.0f};
    Vec4 color{1.0f};
};

struct EffectBatch {
    TextureRef texture;
    bool additive = false;
    int firstIndex = 0;
    int indexCount = 0;
};

struct OverlayVertex {
    Vec2 position{0.0f};  // window pixels
    Vec2 uv{0.0f};
    Vec4 color{1.0f};
};

struct OverlayBatch {
    TextureRef texture;
    PixelRect clip;  // empty: the whole window
    int firstIndex = 0;
    int indexCount = 0;
};

struct MeshBatchTables;

struct FramePlan {
    PixelSize viewport;
    CameraMatrices camera;
    ShadowView shadow;
    // The frame's fog, closed in to the drawn distance where the graphics setting shortens it.
    Fog fog;

    std::vector<InstanceData> instances;
    std::vector<MeshBatch> shadowBatches;
    std::vector<MeshBatch> opaqueBatches;
    std::vector<MeshBatch> transparentBatches;  // back to front

    std::vector<DecalInstance> decals;
    std::vector<DecalBatch> decalBatches;

    std::vector<EffectVertex> effectVertices;
    std::vector<std::uint32_t> effectIndices;
    std::vector<EffectBatch> effectBatches;  // lines, then particles, then flashes

    std::vector<OverlayVertex> overlayVertices;
    std::vector<std::uint32_t> overlayIndices;
    std::vector<OverlayBatch> overlayBatches;

    // Mesh ids the frame named that are not (or no longer) uploaded.
    std::vector<std::uint32_t> missingMeshes;

    // Draw calls and triangles issuing this plan takes: shadow, solid, sky, decals,
    // transparent, effects and overlay, in that order.
    FrameStats stats;

    // The planner's grouping tables, kept from frame to frame so a frame's planning allocates
    // nothing once the scene has settled. Not part of the plan a backend reads.
    std::shared_ptr<MeshBatchTables> batchTables;

    void clear();
};

}  // namespace tb
