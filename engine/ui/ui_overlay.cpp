/*
 * Flattens the scene's UI into a list of quads and texts in window pixels. buildUiOverlay first
 * walks every UI node, collecting boxes and button tints, and only then has the builder emit
 * items, because a button may tint an image anywhere in the tree. Items keep the order in which
 * the nodes were visited, with focus rings added last.
 */
#include "engine/ui/ui_overlay.hpp"

#include <cmath>
#include <unordered_map>

#include "engine/ui/image_fill.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"
#include "engine/ui/ui_tree.hpp"

namespace tb {
namespace {

Color times(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The focus ring: a frame this many canvas units wide, this far outside the button's rect.
constexpr float kFocusRingWidth = 6.0f;
constexpr float kFocusRingGap = 4.0f;

// The largest rect of the sprite's proportions inside `box`, centred.
PixelRect fitAspect(const PixelRect& box, Vec2 spriteSize) {
    if (!(spriteSize.x > 0.0f) || !(spriteSize.y > 0.0f)) return box;
    // The tighter direction sets the scale: a 50x50 sprite in a 200x100 box gets min(4, 2) = 2, so
    // it is drawn 100x100 and starts 50 pixels in from the left.
    const float scale = std::min(box.width / spriteSize.x, box.height / spriteSize.y);
    const float w = spriteSize.x * scale, h = spriteSize.y * scale;
    return {box.x + 0.5f * (box.width - w), box.y + 0.5f * (box.height - h), w, h};
}

// One object of the UI as it lies on the window.
struct PlacedNode {
    const SceneObject* object;
    PixelRect box;
    float scaleFactor;  // window pixels per canvas unit
    float scaleY;       // of the object's placement
};

// Works in two steps: call place for every node, then take once, as take moves the finished items
// out. It keeps pointers to the scene's objects and images in between, so those must stay alive
// until then.
class OverlayBuilder {
public:
    explicit OverlayBuilder(const SpriteTextureLookup& textureOf) : textureOf_(textureOf) {}

    // A button tints its image wherever that lies, so every button is heard before anything is
    // drawn.
    void place(const UiNode& node) {
        nodes_.push_back({&node.object, node.screen.toPixels(node.placement.canvasBox()),
                          node.screen.scaleFactor, node.placement.space.scale.y});
        for (const UiButton* b : node.object.getComponents<UiButton>()) {
            if (!b->enabled()) continue;
            // Tints are keyed by the image's address, so if two enabled buttons share an image,
            // the one placed last decides its tint.
            if (const UiImage* image = b->image()) tints_[image] = b->tint();
        }
    }

    // Focus rings lie on top of everything, so no panel hides where the focus is.
    std::vector<OverlayItem> take() {
        for (const PlacedNode& node : nodes_)
            add(node);
        for (const Ring& ring : rings_)
            addRing(ring);
        return std::move(items_);
    }

private:
    void add(const PlacedNode& node) {
        for (const auto& c : node.object->components()) {
            if (!c->enabled()) continue;
            if (const auto* image = componentCast<const UiImage>(c.get())) {
                addImage(*image, node.box);
            } else if (const auto* text = componentCast<const UiText>(c.get())) {
                addText(*text, node);
            } else if (const auto* button = componentCast<const UiButton>(c.get());
                       button && button->focused()) {
                // Rings are only noted here, since emitting one now would let later nodes cover
                // it.
                rings_.push_back({node.box, button->focusColor, node.scaleFactor});
            }
        }
    }

    void addImage(const UiImage& image, const PixelRect& box) {
        Color color = image.color;
        if (auto it = tints_.find(&image); it != tints_.end()) color = times(color, it->second);
        // Tested after tinting, so a fully transparent tint hides the image too. The negated form
        // also drops a NaN alpha.
        if (!(color.a > 0.0f)) return;
        const PixelRect rect = image.preserveAspect ? fitAspect(box, image.sprite.size()) : box;
        // An empty sprite, or no lookup function, leaves a default texture handle, so the quad
        // carries only its colour.
        const TextureHandle texture =
            image.sprite.empty() || !textureOf_ ? TextureHandle{} : textureOf_(image.sprite);
        // A partial fill can produce many pieces; each becomes its own quad with the same colour
        // and texture.
        for (const FillPiece& piece :
             fillPieces(rect, UvRect{}, image.fillMethod, image.fillAmount())) {
            OverlayQuad q;
            q.rect = piece.rect;
            q.uv = piece.uv;
            q.color = color;
            q.texture = texture;
            items_.emplace_back(q);
        }
    }

    void addText(const UiText& text, const PlacedNode& node) {
        // Only the vertical scale affects the font size, and its sign is dropped: size 20 at
        // factor 1.5 and scale -1 gives 30 pixels. A panel shrunk to nothing gives 0 and is
        // skipped below.
        const float size = text.fontSize * node.scaleFactor * std::abs(node.scaleY);
        if (text.text.empty() || !(size > 0.0f) || !(text.color.a > 0.0f)) return;
        OverlayText t;
        t.text = text.text;
        t.box = node.box;
        t.size = size;
        t.color = text.color;
        t.face = text.bold ? FontFace::Bold : FontFace::Regular;
        t.hAlign = text.hAlign;
        t.vAlign = text.vAlign;
        t.shrinkToFit = text.shrinkToFit;
        items_.emplace_back(std::move(t));
    }

    struct Ring {
        PixelRect box;
        Color color;
        float scale;  // window pixels per canvas unit
    };

    void addRing(const Ring& ring) {
        const float w = kFocusRingWidth * ring.scale;
        const float gap = kFocusRingGap * ring.scale;
        const float x = ring.box.x - gap - w, y = ring.box.y - gap - w;
        const float outerW = ring.box.width + 2 * (gap + w);
        const float outerH = ring.box.height + 2 * (gap + w);
        // Top and bottom strips take the full width and the side strips fit between them, so a
        // translucent ring has no darker corners. At factor 1 a 100x40 box gives a 120x60 outer
        // frame with side strips 48 high.
        const PixelRect sides[] = {
            {x, y, outerW, w},
            {x, y + outerH - w, outerW, w},
            {x, y + w, w, outerH - 2 * w},
            {x + outerW - w, y + w, w, outerH - 2 * w},
        };
        for (const PixelRect& side : sides) {
            OverlayQuad q;
            q.rect = side;
            q.color = ring.color;
            items_.emplace_back(q);
        }
    }

    // Held by reference, so the lookup must outlive the builder.
    const SpriteTextureLookup& textureOf_;
    std::vector<PlacedNode> nodes_;
    std::unordered_map<const UiImage*, Color> tints_;
    std::vector<Ring> rings_;
    std::vector<OverlayItem> items_;
};

}  // namespace

std::vector<OverlayItem> buildUiOverlay(const Scene& scene, PixelSize window,
                                        const SpriteTextureLookup& textureOf) {
    OverlayBuilder builder(textureOf);
    // Every node must be placed before take runs, or an image could be drawn without the tint of a
    // button visited later.
    forEachUiNode(scene, window, [&](const UiNode& node) { builder.place(node); });
    return builder.take();
}

}  // namespace tb
