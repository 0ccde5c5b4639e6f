/*
 * Turns overlay items into vertices, indices and batches appended to the frame plan. Rectangles
 * and the glyphs of laid-out text go through the same quad writer, in the order the items were
 * given. The writer extends the last batch while texture and clip stay the same and opens a new
 * one otherwise.
 */
#include "engine/render/overlay_geometry.hpp"

namespace tb {
namespace {

class OverlayWriter {
public:
    explicit OverlayWriter(FramePlan& plan) : plan_(plan) {}

    void quad(const TextureRef& texture, const PixelRect& clip, const PixelRect& r,
              const UvRect& uv, const Color& color) {
        // Written as negated comparisons so that a NaN size is rejected along with zero and
        // negative ones.
        if (!(r.width > 0.0f) || !(r.height > 0.0f)) return;
        // Only the last batch is compared, because joining an earlier one would change what is
        // painted over what. Textures A, B, A make three batches.
        if (plan_.overlayBatches.empty() || !(plan_.overlayBatches.back().texture == texture) ||
            !(plan_.overlayBatches.back().clip == clip)) {
            plan_.overlayBatches.push_back(
                {texture, clip, static_cast<int>(plan_.overlayIndices.size()), 0});
        }
        const Vec4 c(color.r, color.g, color.b, color.a);
        // Indices count from the start of the whole vertex list: with four vertices already there,
        // the quad gets 4, 5, 6 and 4, 6, 7.
        const auto base = static_cast<std::uint32_t>(plan_.overlayVertices.size());
        plan_.overlayVertices.push_back({{r.x, r.y}, uv.min, c});
        plan_.overlayVertices.push_back({{r.right(), r.y}, {uv.max.x, uv.min.y}, c});
        plan_.overlayVertices.push_back({{r.right(), r.bottom()}, uv.max, c});
        plan_.overlayVertices.push_back({{r.x, r.bottom()}, {uv.min.x, uv.max.y}, c});
        plan_.overlayIndices.insert(plan_.overlayIndices.end(),
                                    {base, base + 1, base + 2, base, base + 2, base + 3});
        plan_.overlayBatches.back().indexCount += 6;
    }

private:
    FramePlan& plan_;
};

}  // namespace

void planOverlay(const RenderFrame& frame, const FontAtlas* fonts, FramePlan& plan) {
    OverlayWriter out(plan);
    for (const OverlayItem& item : frame.overlay) {
        if (const auto* q = std::get_if<OverlayQuad>(&item)) {
            out.quad({q->texture, BuiltinTexture::White}, q->clip, q->rect, q->uv, q->color);
        } else if (const auto* t = std::get_if<OverlayText>(&item); t && fonts) {
            for (const GlyphQuad& g : fonts->layout(*t)) {
                out.quad({TextureHandle{}, BuiltinTexture::FontAtlas}, t->clip, g.rect, g.uv,
                         t->color);
            }
        }
    }
}

}  // namespace tb
