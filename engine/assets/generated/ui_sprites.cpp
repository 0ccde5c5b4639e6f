/*
 * Paints the interface sprites from signed distance shapes, which are combined first and then
 * rasterised into a blank image. Panels, discs and rings work in pixels, with the origin at an
 * image corner, and go through paintPixels. Icons are described in a size-independent square
 * reaching about 1 either side of a central origin, with y up, and go through paintIcon.
 * Single-colour icons merge their parts into one shape and share the icon helper, while the coin
 * and the bomb paint several colours in layers, where later calls cover earlier ones.
 */
#include "engine/assets/generated/ui_sprites.hpp"

#include <cmath>
#include <numbers>

#include "engine/assets/generated/parameter_check.hpp"
#include "engine/assets/generated/sdf_shapes.hpp"
#include "engine/assets/generated/sprite_canvas.hpp"

namespace tb {
namespace {

using namespace sdf;

Image icon(int size, const Shape& shape, Rgba8 colour) {
    // The checked size replaces the argument, so both dimensions below use the value that
    // paramcheck returns.
    size = paramcheck::atLeast("icon size", size, 1);
    Image image = blankSprite(size, size, colour);
    paintIcon(image, shape, colour);
    return image;
}

// The gap left around a strike-through line, so it reads over the icon it crosses.
Shape struckThrough(const Shape& shape) {
    // The slash has a half-width of 0.07 and the cut-out is 0.09 wider on either side. The cut has
    // to come before the union, or it would remove the slash as well.
    const Shape slash = segment({-0.78f, 0.78f}, {0.78f, -0.78f}, 0.07f);
    return unite(subtract(shape, grow(slash, 0.09f)), slash);
}

// Walks the outline from straight up, alternating outer tips at even steps with inner notches at
// odd ones. Eight points give 16 corners, 22.5 degrees apart.
Shape star(Vec2 centre, float outer, float inner, int points) {
    std::vector<Vec2> corners;
    for (int i = 0; i < points * 2; ++i) {
        const float angle = std::numbers::pi_v<float> * i / points;
        const float r = i % 2 ? inner : outer;
        corners.push_back(centre + Vec2{std::sin(angle), std::cos(angle)} * r);
    }
    return polygon(std::move(corners));
}

}  // namespace

Image roundedRectSprite(const RoundedRectStyle& style) {
    const int w = paramcheck::atLeast("rounded rect width", style.width, 1);
    const int h = paramcheck::atLeast("rounded rect height", style.height, 1);
    const Vec2 half{w * 0.5f, h * 0.5f};
    // The same vector serves as centre and as half-size, so the box spans 0 to w and 0 to h and
    // touches the image's edges.
    const Shape shape = roundedBox(half, half, style.cornerRadius);
    Image image = blankSprite(w, h, style.fill);
    paintPixels(image, shape, style.fill);
    // The border is the shape minus a copy shrunk by the border width, so it lies inside the
    // outline and does not enlarge the panel. It is painted after the fill to cover it.
    if (style.borderWidth > 0.0f)
        paintPixels(image, subtract(shape, grow(shape, -style.borderWidth)), style.border);
    return image;
}

Image circleSprite(int diameter, Rgba8 colour) {
    diameter = paramcheck::atLeast("circle diameter", diameter, 1);
    const float r = diameter * 0.5f;
    Image image = blankSprite(diameter, diameter, colour);
    paintPixels(image, circle({r, r}, r), colour);
    return image;
}

Image ringSprite(int diameter, float thickness, Rgba8 colour) {
    diameter = paramcheck::atLeast("ring diameter", diameter, 1);
    const float r = diameter * 0.5f;
    // The upper limit is the radius, so r has to be worked out from the checked diameter first. At
    // that limit the hole closes and the ring becomes a disc.
    thickness = paramcheck::within("ring thickness", thickness, 0.0f, r);
    Image image = blankSprite(diameter, diameter, colour);
    // The outline extends half the thickness to both sides of its circle, so the circle is pulled
    // in by that half. For diameter 64 and thickness 8 it has radius 28, and the ring covers 24 to
    // 32.
    paintPixels(image, outline(circle({r, r}, r - thickness * 0.5f), thickness * 0.5f), colour);
    return image;
}

Image arrowSprite(int size, float degrees, Rgba8 colour) {
    // The shaft runs on into the head so that its rounded end, reaching x 0.25, is hidden there.
    // The arrow points right before it is rotated.
    const Shape arrow = unite(segment({-0.72f, 0.0f}, {0.1f, 0.0f}, 0.15f),
                              polygon({{0.8f, 0.0f}, {0.0f, 0.6f}, {0.0f, -0.6f}}));
    return icon(size, rotate(arrow, degrees), colour);
}

Image chevronSprite(int size, float degrees, Rgba8 colour) {
    // Both strokes end at the same point, and their round ends merge into a smooth tip.
    const Shape chevron = unite(segment({-0.28f, 0.6f}, {0.32f, 0.0f}, 0.15f),
                                segment({0.32f, 0.0f}, {-0.28f, -0.6f}, 0.15f));
    return icon(size, rotate(chevron, degrees), colour);
}

Image triangleSprite(int size, float degrees, Rgba8 colour) {
    // Equilateral, centred on its middle so it turns in place.
    const Shape triangle = polygon({{0.8f, 0.0f}, {-0.4f, 0.69f}, {-0.4f, -0.69f}});
    // The corners are 0.8 from the origin (0.8 times the sine of 120 degrees is 0.69), so a turn
    // by any angle stays inside the icon square.
    return icon(size, rotate(triangle, degrees), colour);
}

Image plusSprite(int size, Rgba8 colour) {
    return icon(
        size,
        unite(roundedBox({0, 0}, {0.72f, 0.16f}, 0.06f), roundedBox({0, 0}, {0.16f, 0.72f}, 0.06f)),
        colour);
}

Image minusSprite(int size, Rgba8 colour) {
    // The same bar as the horizontal one in plusSprite; change the two together so the buttons
    // keep matching.
    return icon(size, roundedBox({0, 0}, {0.72f, 0.16f}, 0.06f), colour);
}

Image tankIcon(int size, Rgba8 colour) {
    std::vector<Shape> wheels;
    for (float x : {-0.58f, -0.29f, 0.0f, 0.29f, 0.58f})
        wheels.push_back(circle({x, -0.44f}, 0.1f));
    // The wheels are holes cut from the tracks. This happens before the hull and turret are joined
    // on, so those stay solid. A corner radius equal to the half-height makes the track ends full
    // half circles.
    const Shape tracks = subtract(roundedBox({0.0f, -0.44f}, {0.86f, 0.22f}, 0.22f), unite(wheels));
    // The hull's underside at -0.2 sits just above the track's top at -0.22, leaving a thin line
    // between them.
    const Shape hull = polygon({{-0.8f, -0.2f}, {0.82f, -0.2f}, {0.66f, 0.06f}, {-0.72f, 0.06f}});
    const Shape turret = roundedBox({-0.12f, 0.22f}, {0.36f, 0.18f}, 0.12f);
    const Shape barrel = segment({0.2f, 0.25f}, {0.9f, 0.3f}, 0.065f);
    return icon(size, unite({tracks, hull, turret, barrel}), colour);
}

Image jetIcon(int size, Rgba8 colour) {
    // The nose points up. Its triangle is as wide as the fuselage, 0.11 either side, so the
    // outline continues without a step.
    const Shape fuselage = unite(segment({0.0f, -0.72f}, {0.0f, 0.58f}, 0.11f),
                                 polygon({{-0.11f, 0.58f}, {0.11f, 0.58f}, {0.0f, 0.92f}}));
    const Shape wings = polygon({{0.0f, 0.32f},
                                 {0.86f, -0.2f},
                                 {0.86f, -0.34f},
                                 {0.0f, -0.12f},
                                 {-0.86f, -0.34f},
                                 {-0.86f, -0.2f}});
    const Shape tail = polygon({{0.0f, -0.5f},
                                {0.38f, -0.8f},
                                {0.38f, -0.9f},
                                {0.0f, -0.78f},
                                {-0.38f, -0.9f},
                                {-0.38f, -0.8f}});
    return icon(size, unite({fuselage, wings, tail}), colour);
}

Image crosshairIcon(int size, Rgba8 colour) {
    // The ring covers radii 0.54 to 0.70. The ticks, counting their round ends, run from 0.34 to
    // 0.92 and cross it, leaving clear space round the dot of radius 0.12.
    const Shape ring = outline(circle({0, 0}, 0.62f), 0.08f);
    const Shape ticks = unite({segment({0.0f, 0.42f}, {0.0f, 0.84f}, 0.08f),
                               segment({0.0f, -0.42f}, {0.0f, -0.84f}, 0.08f),
                               segment({0.42f, 0.0f}, {0.84f, 0.0f}, 0.08f),
                               segment({-0.42f, 0.0f}, {-0.84f, 0.0f}, 0.08f)});
    return icon(size, unite({ring, ticks, circle({0, 0}, 0.12f)}), colour);
}

Image coinIcon(int size) {
    size = paramcheck::atLeast("icon size", size, 1);
    const Rgba8 gold{255, 196, 40, 255}, shade{196, 136, 18, 255};
    Image image = blankSprite(size, size, gold);
    // Order matters here: the gold disc goes down first, then the rim line and the centre bar in
    // the darker shade.
    paintIcon(image, circle({0, 0}, 0.9f), gold);
    paintIcon(image, outline(circle({0, 0}, 0.72f), 0.05f), shade);
    paintIcon(image, roundedBox({0, 0}, {0.14f, 0.42f}, 0.1f), shade);
    return image;
}

Image bombIcon(int size) {
    size = paramcheck::atLeast("icon size", size, 1);
    const Rgba8 body{40, 40, 48, 255};
    const Shape shell = circle({-0.12f, -0.15f}, 0.66f);
    Image image = blankSprite(size, size, body);
    // The neck is rotated about its own centre, so it tilts in place. It is painted before the
    // shell, which then covers its inner end.
    paintIcon(image,
              rotate(roundedBox({0.34f, 0.36f}, {0.17f, 0.12f}, 0.03f), 45.0f, {0.34f, 0.36f}),
              {70, 70, 80, 255});
    paintIcon(image, shell, body);
    paintIcon(image, intersect(circle({-0.36f, 0.1f}, 0.14f), shell), {110, 110, 125, 255});
    // The fuse comes before the star and the pale core, so its outer end disappears beneath the
    // spark.
    paintIcon(image, segment({0.42f, 0.46f}, {0.58f, 0.62f}, 0.04f), {190, 150, 90, 255});
    paintIcon(image, star({0.64f, 0.68f}, 0.2f, 0.08f, 8), {255, 170, 30, 255});
    paintIcon(image, circle({0.64f, 0.68f}, 0.065f), {255, 240, 160, 255});
    return image;
}

Image speakerIcon(int size, bool on, Rgba8 colour) {
    const Shape speaker =
        unite(roundedBox({-0.55f, 0.0f}, {0.17f, 0.24f}, 0.03f),
              polygon({{-0.4f, 0.24f}, {0.02f, 0.6f}, {0.02f, -0.6f}, {-0.4f, -0.24f}}));
    // The muted form has its cross beside the speaker, where the waves would be, so no gap has to
    // be cut as in struckThrough.
    if (!on) {
        const Shape cross = unite(segment({0.36f, 0.22f}, {0.8f, -0.22f}, 0.07f),
                                  segment({0.36f, -0.22f}, {0.8f, 0.22f}, 0.07f));
        return icon(size, unite(speaker, cross), colour);
    }
    const Vec2 mouth{0.02f, 0.0f};
    const float spread = 50.0f * kDegToRad;
    // The wedge opens 50 degrees above and below the axis. Its sides are 2.0 long so that its flat
    // far edge, about 1.29 from the mouth, lies beyond the outer wave at 0.725 and does not clip
    // it.
    const Shape wedge = polygon({mouth, mouth + Vec2{std::cos(spread), std::sin(spread)} * 2.0f,
                                 mouth + Vec2{std::cos(spread), -std::sin(spread)} * 2.0f});
    const Shape waves = intersect(
        unite(outline(circle(mouth, 0.38f), 0.065f), outline(circle(mouth, 0.66f), 0.065f)), wedge);
    return icon(size, unite(speaker, waves), colour);
}

Image musicIcon(int size, bool on, Rgba8 colour) {
    // The beam's ends line up with the outer sides of the stems: -0.25 - 0.055 is -0.305, and 0.65
    // + 0.055 is 0.705. Moving a stem means moving the beam's corners too.
    const Shape note =
        unite({circle({-0.42f, -0.52f}, 0.2f), circle({0.48f, -0.38f}, 0.2f),
               segment({-0.25f, -0.5f}, {-0.25f, 0.56f}, 0.055f),
               segment({0.65f, -0.36f}, {0.65f, 0.7f}, 0.055f),
               polygon({{-0.305f, 0.62f}, {0.705f, 0.76f}, {0.705f, 0.52f}, {-0.305f, 0.38f}})});
    return icon(size, on ? note : struckThrough(note), colour);
}

}  // namespace tb
