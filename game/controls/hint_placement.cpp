/*
 * Chooses among several places for a hint by measuring how much each would cover. placeClear()
 * drives it: rectsAround() walks the UI once and sorts what is shown into neighbours and
 * backdrops, the hint is then put at each side in turn to get its real window rect, and
 * clearestSpot() scores those rects. All areas are compared in window pixels, so canvas sizes are
 * scaled before they are used.
 */
#include "game/controls/hint_placement.hpp"

#include <algorithm>
#include <limits>

#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"
#include "engine/ui/ui_tree.hpp"
#include "game/controls/button_reach.hpp"

namespace game {
namespace {

float overlapArea(const tb::PixelRect& a, const tb::PixelRect& b) {
    const float w = std::min(a.right(), b.right()) - std::max(a.x, b.x);
    const float h = std::min(a.bottom(), b.bottom()) - std::max(a.y, b.y);
    // Both sides are tested before multiplying, since rects apart on both axes give two negative
    // lengths whose product would look like a real overlap.
    return w > 0.0f && h > 0.0f ? w * h : 0.0f;
}

// Edges count as inside, so a rect holds itself; callers have to rule out that case where it
// matters.
bool holds(const tb::PixelRect& outer, const tb::PixelRect& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && outer.right() >= inner.right() &&
           outer.bottom() >= inner.bottom();
}

// The object itself counts as under the root, and a null root matches nothing.
bool under(const tb::SceneObject& object, const tb::SceneObject* root) {
    for (const tb::SceneObject* o = &object; o; o = o->parent())
        if (o == root) return true;
    return false;
}

bool visible(const tb::SceneObject& object) {
    // An enabled button counts even if its image is transparent or absent, because it still takes
    // presses.
    if (const auto* button = object.getComponent<tb::UiButton>(); button && button->enabled())
        return true;
    const auto* image = object.getComponent<tb::UiImage>();
    return image && image->enabled() && image->color.a > 0.01f;
}

bool opaque(const tb::SceneObject& object) {
    const auto* image = object.getComponent<tb::UiImage>();
    return image && image->enabled() && image->color.a >= 0.95f;
}

// Where a label's letters lie in its rect (a caption's rect is often far wider than its
// words), from the font's usual glyph width; none for a label that shows nothing.
std::optional<tb::PixelRect> lettersOf(const tb::UiNode& node, const tb::PixelRect& rect) {
    const auto* label = node.object.getComponent<tb::UiText>();
    if (!label || !label->enabled() || label->text.empty() || label->color.a <= 0.01f)
        return std::nullopt;
    std::size_t lines = 1, longest = 0, run = 0;
    for (const char c : label->text) {
        if (c == '\n') {
            ++lines;
            run = 0;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {  // one per UTF-8 letter
            // Continuation bytes have the form 10xxxxxx and are skipped: of 0xC3 0xA9 only the
            // first counts. "AB\nC" ends with two lines and a longest run of two.
            longest = std::max(longest, ++run);
        }
    }
    // Font sizes are in canvas units; the canvas scale and the node's own scale turn them into
    // window pixels.
    const float pixelsPerUnit = node.screen.scaleFactor * node.placement.space.scale.x;
    const float size = label->fontSize * pixelsPerUnit;
    // The estimate never exceeds the label's rect. Four letters at 20 pixels come to 20 * 0.62 * 4
    // = 49.6 wide, or the rect's width if that is less.
    const float width = std::min(rect.width, size * kGlyphWidth * static_cast<float>(longest));
    const float height = std::min(rect.height, size * static_cast<float>(lines));
    // The box starts at the top left, so left and top alignment need no shift below.
    tb::PixelRect letters{rect.x, rect.y, width, height};
    if (label->hAlign == tb::HAlign::Center) letters.x += (rect.width - width) / 2;
    if (label->hAlign == tb::HAlign::Right) letters.x += rect.width - width;
    if (label->vAlign == tb::VAlign::Middle) letters.y += (rect.height - height) / 2;
    if (label->vAlign == tb::VAlign::Bottom) letters.y += rect.height - height;
    return letters;
}

}  // namespace

std::size_t clearestSpot(std::span<const tb::PixelRect> spots,
                         std::span<const tb::PixelRect> others,
                         std::span<const tb::PixelRect> backdrops, tb::PixelSize window) {
    const tb::PixelRect screen{0.0f, 0.0f, static_cast<float>(window.width),
                               static_cast<float>(window.height)};
    std::size_t best = 0;
    // Starting at infinity lets the first spot win at once; the strict comparison below then keeps
    // the earlier spot on a tie, which preserves the caller's order of preference.
    float bestCovered = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < spots.size(); ++i) {
        const tb::PixelRect& spot = spots[i];
        // Whatever of the plate leaves the window counts as covered.
        float covered = spot.width * spot.height - overlapArea(spot, screen);
        for (const tb::PixelRect& other : others)
            covered += overlapArea(spot, other);
        // A plate across a card's edge reads as neither on the card nor beside it.
        for (const tb::PixelRect& backdrop : backdrops) {
            const float on = overlapArea(spot, backdrop);
            // A plate of 100 square pixels with 30 on the card adds 30, and with 80 on it adds 20;
            // wholly on or wholly off adds nothing.
            covered += std::min(on, spot.width * spot.height - on);
        }
        if (covered < bestCovered) {
            best = i;
            bestCovered = covered;
        }
        // Rounding leaves a sliver where rects only touch.
        constexpr float kClear = 0.5f;  // square pixels
        // The first clear spot ends the search, even if a later one would cover slightly less.
        if (covered < kClear) break;
    }
    return best;
}

Surroundings rectsAround(const tb::Scene& scene, const tb::SceneObject& control,
                         const tb::SceneObject* hint, tb::PixelSize window) {
    const std::optional<tb::PixelRect> own = screenRect(control, window);
    Surroundings out;
    if (!own) return out;
    const auto keep = [&](const tb::SceneObject& object, const tb::PixelRect& r) {
        // The control's own face (its icon, its label) is no neighbour either.
        const bool face = under(object, &control) && holds(*own, r);
        if (r.width > 0.5f && r.height > 0.5f && !holds(r, *own) && !face) out.others.push_back(r);
    };
    tb::forEachUiNode(scene, window, [&](const tb::UiNode& node) {
        if (hint && under(node.object, hint)) return;
        const tb::PixelRect r = node.screen.toPixels(node.placement.canvasBox());
        // What an opaque panel drawn later covers whole is not seen (the garage under the
        // start menu).
        if (opaque(node.object)) {
            // This must run before the panel's own rect is added below: a rect holds itself, so
            // the panel would otherwise erase its own entry. It also relies on nodes arriving in
            // drawing order.
            const auto hidden = [&](const tb::PixelRect& below) { return holds(r, below); };
            std::erase_if(out.others, hidden);
            std::erase_if(out.backdrops, hidden);
        }
        if (visible(node.object)) {
            keep(node.object, r);
            // keep() has just refused this same rect as a neighbour, so a rect around the control
            // lands in one list only. The control is excluded because its rect holds itself.
            if (&node.object != &control && holds(r, *own)) out.backdrops.push_back(r);
        }
        if (const std::optional<tb::PixelRect> letters = lettersOf(node, r))
            keep(node.object, *letters);
    });
    return out;
}

void placeClear(HintLabel& hint, const tb::SceneObject& control, std::span<const HintStyle> sides,
                const tb::Scene& scene, tb::PixelSize window) {
    // With no sides clearestSpot() would still return 0, and indexing the empty span with it would
    // be out of range.
    if (!hint.object() || sides.empty()) return;
    const Surroundings around = rectsAround(scene, control, hint.object(), window);
    std::vector<tb::PixelRect> spots;
    spots.reserve(sides.size());
    for (const HintStyle& side : sides) {
        // The hint is really moved to each side, as its window rect is read back from the object;
        // the last place() call settles it on the winner. Each side adds exactly one spot, so the
        // indices match.
        hint.place(side);
        spots.push_back(screenRect(*hint.object(), window).value_or(tb::PixelRect{}));
    }
    hint.place(sides[clearestSpot(spots, around.others, around.backdrops, window)]);
}

}  // namespace game
