/*
 * Checks and numbers resources before a backend sees them, and turns each RenderFrame into a plan
 * for the backend to draw. createMesh and createTexture validate, take the next id, call the
 * upload hook and record the id; the destroy methods release only recorded ids. render plans
 * against the recorded meshes and the current graphics profile, then passes frame and plan to
 * draw() and keeps its figures.
 */
#include "engine/render/renderer.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.hpp"
#include "engine/render/frame_planner.hpp"

namespace tb {
namespace {

// The narrowest ribbon drawn, in the window's pixels: a pixel and a half of the scene as drawn.
float smoothLinePixels(const GraphicsProfile& profile) {
    // At render scale 0.5 this gives 3 window pixels; the clamp keeps the result between 1.5 and
    // 6.
    return 1.5f / std::clamp(profile.renderScale, 0.25f, 1.0f);
}

}  // namespace

// Returns the first problem found. createMesh relies on a passing mesh having at least one vertex
// and finite positions for its bounds. With 3 vertices the highest index allowed is 2, and 7
// indices are refused because one is left over.
std::string meshProblem(const MeshData& mesh) {
    if (mesh.vertices.empty()) return "it has no vertices";
    if (mesh.indices.empty() || mesh.indices.size() % 3 != 0) {
        return "its index count " + std::to_string(mesh.indices.size()) +
               " is not a positive multiple of 3";
    }
    for (std::size_t i = 0; i < mesh.indices.size(); ++i) {
        if (mesh.indices[i] >= mesh.vertices.size()) {
            return "index " + std::to_string(i) + " points at vertex " +
                   std::to_string(mesh.indices[i]) + " of " + std::to_string(mesh.vertices.size());
        }
    }
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vec3& p = mesh.vertices[i].position;
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            return "vertex " + std::to_string(i) + " has a position that is not a finite number";
        }
    }
    return {};
}

MeshHandle Renderer::createMesh(const MeshData& mesh, std::string_view name) {
    if (const std::string problem = meshProblem(mesh); !problem.empty()) {
        log::error("render: mesh '" + std::string(name) + "' cannot be drawn: " + problem);
        return {};
    }
    MeshInfo info;
    // Starting from a real vertex keeps the origin out of the box: x values 5 and 8 give 5 to 8,
    // not 0 to 8.
    info.boundsMin = info.boundsMax = mesh.vertices.front().position;
    for (const Vertex& v : mesh.vertices) {
        info.boundsMin = glm::min(info.boundsMin, v.position);
        info.boundsMax = glm::max(info.boundsMax, v.position);
    }
    info.triangles = static_cast<int>(mesh.triangleCount());
    const MeshHandle handle{nextMesh_++};
    uploadMesh(handle, mesh);
    meshes_.emplace(handle.id, info);
    return handle;
}

void Renderer::destroyMesh(MeshHandle mesh) {
    // erase tells whether the id was recorded, so a null handle or a second destroy never reaches
    // the backend.
    if (meshes_.erase(mesh.id)) releaseMesh(mesh);
}

TextureHandle Renderer::createTexture(const Image& image, const TextureSettings& settings,
                                      std::string_view name) {
    // The sign test comes first because a negative size would turn huge in size_t; widening before
    // the product keeps it from overflowing int.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() !=
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
        log::error("render: texture '" + std::string(name) + "' cannot be used: " +
                   std::to_string(image.width) + "x" + std::to_string(image.height) + " with " +
                   std::to_string(image.pixels.size()) + " pixels is not a whole picture");
        return {};
    }
    const TextureHandle handle{nextTexture_++};
    uploadTexture(handle, image, settings);
    textures_.insert(handle.id);
    return handle;
}

void Renderer::destroyTexture(TextureHandle texture) {
    if (textures_.erase(texture.id)) releaseTexture(texture);
}

const FontAtlas& Renderer::fonts() const {
    if (!fonts_) fonts_.emplace(FontAtlas::load());
    return *fonts_;
}

void Renderer::setGraphicsQuality(GraphicsQuality quality) {
    quality_ = quality;
    profile_ = graphicsProfile(quality);
    // Called after profile_ is set, so a backend reading graphics() here sees the new values.
    applyGraphics(profile_);
}

void Renderer::render(const RenderFrame& frame) {
    // The atlas is fetched only for a frame with text, so other frames do not pay for baking it.
    const bool hasText = std::any_of(
        frame.overlay.begin(), frame.overlay.end(),
        [](const OverlayItem& item) { return std::holds_alternative<OverlayText>(item); });
    planFrame(frame, meshes_, hasText ? &fonts() : nullptr,
              {size(), profile_.shadowMapSize > 0 ? shadowMapSize() : 0, profile_.drawDistance,
               profile_.smoothEffects ? smoothLinePixels(profile_) : 0.0f},
              plan_);
    for (std::uint32_t id : plan_.missingMeshes) {
        // insert succeeds once per id, and ids are not reused, so a draw repeated every frame
        // warns a single time.
        if (reportedMissing_.insert(id).second) {
            log::warning("render: a mesh draw names mesh " + std::to_string(id) +
                         ", which was never uploaded or is destroyed; it is skipped");
        }
    }
    stats_ = draw(frame, plan_);
}

}  // namespace tb
