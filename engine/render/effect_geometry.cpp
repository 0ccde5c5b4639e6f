/*
 * Turns the frame's lines, particles and flashes into camera-facing quads in the plan's shared
 * vertex and index arrays. planEffects() opens a batch, the write functions add geometry to it,
 * and closing it discards it if it stayed empty. Lines are written first, then particles, then
 * flashes. The plan's camera and viewport must be set beforehand, since facing, sorting and
 * minimum line width are worked out from them.
 */
#include "engine/render/effect_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tb {
namespace {

Vec4 toVec4(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// The fallback is returned as given, not normalised.
Vec3 safeNormalize(const Vec3& v, const Vec3& fallback) {
    const float length = glm::length(v);
    return length > 1e-6f ? v / length : fallback;
}

// Appends to the plan one batch at a time. quad() counts towards the newest batch, so begin() must
// come first and batches cannot nest.
class EffectWriter {
public:
    explicit EffectWriter(FramePlan& plan) : plan_(plan) {}

    void begin(TextureRef texture, bool additive) {
        // The batch starts at the current end of the index array, with a count of 0 that quad()
        // raises.
        plan_.effectBatches.push_back(
            {texture, additive, static_cast<int>(plan_.effectIndices.size()), 0});
    }
    std::uint32_t vertex(const Vec3& p, const Vec2& uv, const Vec4& color) {
        plan_.effectVertices.push_back({p, uv, color});
        // The index counts from the start of the plan's whole vertex array, not from the batch.
        return static_cast<std::uint32_t>(plan_.effectVertices.size() - 1);
    }
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        // Corners must be given in order around the quad; the two triangles share the diagonal
        // from a to c.
        plan_.effectIndices.insert(plan_.effectIndices.end(), {a, b, c, a, c, d});
        plan_.effectBatches.back().indexCount += 6;
    }
    // Drops a batch that received nothing.
    void end() {
        if (!plan_.effectBatches.empty() && plan_.effectBatches.back().indexCount == 0) {
            plan_.effectBatches.pop_back();
        }
    }

private:
    FramePlan& plan_;
};

// How wide a ribbon may be drawn at a point, in world units per viewport pixel there; 0 when
// nothing holds it up.
struct PixelFloor {
    const CameraMatrices& camera;
    float worldPerPixelAtUnitDepth = 0.0f;
    float minPixels = 0.0f;

    // The width drawn and what the colour's alpha is multiplied by for it.
    std::pair<float, float> widen(const Vec3& p, float width) const {
        if (!(minPixels > 0.0f)) return {width, 1.0f};
        // The lower limit keeps the width positive for points beside or behind the camera.
        const float depth = std::max(glm::dot(p - camera.position, camera.forward), 1e-3f);
        const float least = minPixels * worldPerPixelAtUnitDepth * depth;
        // A line too thin for the minimum is drawn wider but fainter: width 0.01 against a least
        // width of 0.04 keeps a quarter of its alpha.
        return width >= least ? std::pair{width, 1.0f} : std::pair{least, width / least};
    }
};

// Builds a ribbon with two vertices per kept point and one quad between neighbouring points, each
// pair spread sideways to face the eye.
void writeLine(const LineStrip& line, const Vec3& eye, const Vec3& cameraUp,
               const PixelFloor& floor, EffectWriter& out) {
    std::vector<std::size_t> kept;
    kept.reserve(line.points.size());
    for (std::size_t i = 0; i < line.points.size(); ++i) {
        // A point on top of the last kept one would give no direction. Indices are kept rather
        // than positions so that widths and colours still match their points.
        if (kept.empty() || glm::length(line.points[i] - line.points[kept.back()]) > 1e-5f)
            kept.push_back(i);
    }
    // Points beyond the end of the per-point list use the line's common width; colours below work
    // the same way.
    const auto widthAt = [&](std::size_t i) {
        return i < line.widths.size() ? line.widths[i] : line.width;
    };
    const auto colorAt = [&](std::size_t i) {
        return toVec4(i < line.colors.size() ? line.colors[i] : line.color);
    };
    const bool anyWidth =
        std::any_of(kept.begin(), kept.end(), [&](std::size_t i) { return widthAt(i) > 0.0f; });
    if (kept.size() < 2 || !anyWidth) return;

    const std::size_t n = kept.size();
    std::uint32_t prevLeft = 0, prevRight = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = kept[k];
        const Vec3& p = line.points[i];
        // The direction runs from the previous point to the next, which bends the ribbon evenly at
        // corners; the two ends use their single segment.
        const Vec3 tangent = safeNormalize(
            line.points[kept[std::min(k + 1, n - 1)]] - line.points[kept[k == 0 ? 0 : k - 1]],
            Vec3(1, 0, 0));
        const auto [width, fade] = floor.widen(p, std::max(widthAt(i), 0.0f));
        Vec4 color = colorAt(i);
        color.a *= fade;
        // Across the ribbon, square to both the line and the view ray, so it shows its full width.
        const Vec3 side =
            safeNormalize(glm::cross(tangent, eye - p), glm::cross(tangent, cameraUp)) *
            (width * 0.5f);
        // Runs from 0 to 1 by point count, not length: five points give 0, 0.25, 0.5, 0.75 and 1.
        // The early return above ensures n - 1 is not zero.
        const float v = static_cast<float>(k) / static_cast<float>(n - 1);
        const std::uint32_t left = out.vertex(p - side, {0.0f, v}, color);
        const std::uint32_t right = out.vertex(p + side, {1.0f, v}, color);
        if (k > 0) out.quad(prevLeft, prevRight, right, left);
        prevLeft = left;
        prevRight = right;
    }
}

// Rotates the camera's right and up axes within the screen plane, so a positive angle turns the
// square anticlockwise as seen on screen.
void writeBillboard(const Vec3& centre, float size, float rotationDegrees, const Vec4& color,
                    const CameraMatrices& cam, EffectWriter& out) {
    const float half = size * 0.5f;
    const float c = std::cos(rotationDegrees * kDegToRad),
                s = std::sin(rotationDegrees * kDegToRad);
    const Vec3 right = (cam.right * c + cam.up * s) * half;
    const Vec3 up = (cam.up * c - cam.right * s) * half;
    // Corners go top left, top right, bottom right, bottom left, with v = 0 along the top edge.
    const std::uint32_t a = out.vertex(centre - right + up, {0, 0}, color);
    const std::uint32_t b = out.vertex(centre + right + up, {1, 0}, color);
    const std::uint32_t d = out.vertex(centre + right - up, {1, 1}, color);
    const std::uint32_t e = out.vertex(centre - right - up, {0, 1}, color);
    out.quad(a, b, d, e);
}

}  // namespace

void planEffects(const RenderFrame& frame, FramePlan& plan, float minLinePixels) {
    const CameraMatrices& cam = plan.camera;
    EffectWriter out(plan);

    if (!frame.lines.empty()) {
        // The projection's y scale is 1 / tan(half the field of view).
        const float focal = cam.projection[1][1];
        const float rows = static_cast<float>(plan.viewport.height);
        // At unit depth the view is 2 / focal high. A 90 degree view has focal 1, so 1000 rows
        // give 0.002 units per pixel, and 0.02 at depth 10.
        const PixelFloor floor{cam, focal > 0.0f && rows > 0.0f ? 2.0f / (focal * rows) : 0.0f,
                               minLinePixels};
        out.begin({TextureHandle{}, BuiltinTexture::White}, false);
        for (const LineStrip& line : frame.lines)
            writeLine(line, cam.position, cam.up, floor, out);
        out.end();
    }

    // One batch per particle texture, in order of first use; each batch back to front.
    std::vector<std::uint32_t> textures;
    for (const Particle& p : frame.particles) {
        if (std::find(textures.begin(), textures.end(), p.texture.id) == textures.end()) {
            textures.push_back(p.texture.id);
        }
    }
    std::vector<const Particle*> sorted;
    for (std::uint32_t texture : textures) {
        sorted.clear();
        for (const Particle& p : frame.particles) {
            if (p.texture.id == texture && p.size > 0.0f) sorted.push_back(&p);
        }
        // Farthest along the view direction first, so nearer particles blend over those behind.
        // The stable sort leaves equal depths in frame order, which avoids flicker from arbitrary
        // swaps.
        std::stable_sort(sorted.begin(), sorted.end(), [&](const Particle* a, const Particle* b) {
            return glm::dot(a->position - cam.position, cam.forward) >
                   glm::dot(b->position - cam.position, cam.forward);
        });
        out.begin({TextureHandle{texture}, BuiltinTexture::SoftSpot}, false);
        for (const Particle* p : sorted) {
            writeBillboard(p->position, p->size, p->rotationDegrees, toVec4(p->color), cam, out);
        }
        out.end();
    }

    // Added light needs no order.
    if (!frame.flashes.empty()) {
        out.begin({TextureHandle{}, BuiltinTexture::Glow}, true);
        for (const Flash& f : frame.flashes) {
            if (f.size > 0.0f) writeBillboard(f.position, f.size, 0.0f, toVec4(f.color), cam, out);
        }
        out.end();
    }
}

}  // namespace tb
