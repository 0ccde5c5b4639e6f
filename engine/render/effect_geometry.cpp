#include "engine/render/effect_geometry.hpp"

#include <algorithm>
#include <cmath>

namespace tb {
namespace {

Vec4 toVec4(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

Vec3 safeNormalize(const Vec3& v, const Vec3& fallback) {
    const float length = glm::length(v);
    return length > 1e-6f ? v / length : fallback;
}

class EffectWriter {
public:
    explicit EffectWriter(FramePlan& plan) : plan_(plan) {}

    void begin(TextureRef texture, bool additive) {
        plan_.effectBatches.push_back(
            {texture, additive, static_cast<int>(plan_.effectIndices.size()), 0});
    }
    std::uint32_t vertex(const Vec3& p, const Vec2& uv, const Vec4& color) {
        plan_.effectVertices.push_back({p, uv, color});
        return static_cast<std::uint32_t>(plan_.effectVertices.size() - 1);
    }
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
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

void writeLine(const LineStrip& line, const Vec3& eye, const Vec3& cameraUp, EffectWriter& out) {
    std::vector<Vec3> points;
    points.reserve(line.points.size());
    for (const Vec3& p : line.points) {
        if (points.empty() || glm::length(p - points.back()) > 1e-5f) points.push_back(p);
    }
    if (points.size() < 2 || !(line.width > 0.0f)) return;

    const Vec4 color = toVec4(line.color);
    const float half = line.width * 0.5f;
    const std::size_t n = points.size();
    std::uint32_t prevLeft = 0, prevRight = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3& p = points[i];
        const Vec3 tangent = safeNormalize(
            points[std::min(i + 1, n - 1)] - points[i == 0 ? 0 : i - 1], Vec3(1, 0, 0));
        // Across the ribbon, square to both the line and the view ray, so it shows its full width.
        const Vec3 side =
            safeNormalize(glm::cross(tangent, eye - p), glm::cross(tangent, cameraUp)) * half;
        const float v = static_cast<float>(i) / static_cast<float>(n - 1);
        const std::uint32_t left = out.vertex(p - side, {0.0f, v}, color);
        const std::uint32_t right = out.vertex(p + side, {1.0f, v}, color);
        if (i > 0) out.quad(prevLeft, prevRight, right, left);
        prevLeft = left;
        prevRight = right;
    }
}

void writeBillboard(const Vec3& centre, float size, float rotationDegrees, const Vec4& color,
                    const CameraMatrices& cam, EffectWriter& out) {
    const float half = size * 0.5f;
    const float c = std::cos(rotationDegrees * kDegToRad),
                s = std::sin(rotationDegrees * kDegToRad);
    const Vec3 right = (cam.right * c + cam.up * s) * half;
    const Vec3 up = (cam.up * c - cam.right * s) * half;
    const std::uint32_t a = out.vertex(centre - right + up, {0, 0}, color);
    const std::uint32_t b = out.vertex(centre + right + up, {1, 0}, color);
    const std::uint32_t d = out.vertex(centre + right - up, {1, 1}, color);
    const std::uint32_t e = out.vertex(centre - right - up, {0, 1}, color);
    out.quad(a, b, d, e);
}

}  // namespace

void planEffects(const RenderFrame& frame, FramePlan& plan) {
    const CameraMatrices& cam = plan.camera;
    EffectWriter out(plan);

    if (!frame.lines.empty()) {
        out.begin({TextureHandle{}, BuiltinTexture::White}, false);
        for (const LineStrip& line : frame.lines)
            writeLine(line, cam.position, cam.up, out);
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
