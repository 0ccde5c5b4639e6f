/*
 * Cuts a partly filled image into upright rectangles, each with the part of the texture that
 * belongs to it. fillPieces settles the empty and full cases first, so the cutting code below it
 * can count on a positive size and an amount strictly between 0 and 1. Straight fills need one
 * piece; the radial fill is built from thin horizontal bands.
 */
#include "engine/ui/image_fill.hpp"

#include <algorithm>
#include <cmath>

namespace tb {
namespace {

constexpr float kTwoPi = 6.283185307179586f;
constexpr int kMaxRadialBands = 512;

// The part of `rect` between two window x and two window y, with the matching part of `uv`.
FillPiece cut(const PixelRect& rect, const UvRect& uv, float x0, float x1, float y0, float y1) {
    const auto u = [&](float x) {
        return uv.min.x + (x - rect.x) / rect.width * (uv.max.x - uv.min.x);
    };
    const auto v = [&](float y) {
        return uv.min.y + (y - rect.y) / rect.height * (uv.max.y - uv.min.y);
    };
    return {{x0, y0, x1 - x0, y1 - y0}, {{u(x0), v(y0)}, {u(x1), v(y1)}}};
}

// Clockwise from straight up, in [0, 2 pi); `up` grows upwards on screen.
float sweepAngle(float right, float up) {
    // The arguments are swapped from the usual atan2(y, x), which puts zero at straight up and
    // turns clockwise: right gives a quarter turn, left gives minus a quarter and becomes three
    // quarters.
    const float a = std::atan2(right, up);
    return a < 0.0f ? a + kTwoPi : a;
}

void radialPieces(const PixelRect& rect, const UvRect& uv, float amount,
                  std::vector<FillPiece>& out) {
    const float limit = amount * kTwoPi;
    const float cx = rect.x + 0.5f * rect.width;
    const float cy = rect.y + 0.5f * rect.height;
    // About one band per pixel row, so a height of 40.2 gives 41 bands; past 512 the bands grow
    // taller instead of more numerous.
    const int bands = std::clamp(static_cast<int>(std::ceil(rect.height)), 1, kMaxRadialBands);
    const float edgeUp = std::cos(limit);
    const float edgeRight = std::sin(limit);
    std::vector<float> xs;
    for (int i = 0; i < bands; ++i) {
        const float y0 = rect.y + rect.height * static_cast<float>(i) / static_cast<float>(bands);
        const float y1 =
            rect.y + rect.height * static_cast<float>(i + 1) / static_cast<float>(bands);
        const float up = cy - 0.5f * (y0 + y1);
        // The band's centre line is cut where it crosses the vertical through the centre (the
        // sweep starts there) and where it crosses the edge of the swept angle.
        xs = {rect.x, cx, rect.right()};
        // The edge is a ray from the centre, so it meets only bands on its own side, where the
        // ratio is positive. For an amount of 0.125 the angle is 45 degrees, and a band 10 above
        // the centre is cut 10 to the right of it.
        if (edgeUp != 0.0f && up / edgeUp > 0.0f) {
            const float x = cx + up / edgeUp * edgeRight;
            if (x > rect.x && x < rect.right()) xs.push_back(x);
        }
        std::sort(xs.begin(), xs.end());
        float runStart = 0.0f;
        bool inRun = false;
        for (std::size_t k = 0; k + 1 < xs.size(); ++k) {
            const float a = xs[k], b = xs[k + 1];
            if (!(b > a)) continue;
            // The cuts lie at the span ends, so its middle speaks for the whole span. Neighbouring
            // shown spans join into one piece.
            const bool shown = sweepAngle(0.5f * (a + b) - cx, up) < limit;
            if (shown && !inRun) runStart = a;
            if (!shown && inRun) out.push_back(cut(rect, uv, runStart, a, y0, y1));
            inRun = shown;
        }
        if (inRun) out.push_back(cut(rect, uv, runStart, rect.right(), y0, y1));
    }
}

}  // namespace

std::vector<FillPiece> fillPieces(const PixelRect& rect, const UvRect& uv, FillMethod method,
                                  float amount) {
    std::vector<FillPiece> out;
    if (!(rect.width > 0.0f) || !(rect.height > 0.0f)) return out;
    // clamp would let a NaN through, so it is turned into an empty fill first.
    const float f = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
    if (method == FillMethod::None || f >= 1.0f) {
        out.push_back({rect, uv});
        return out;
    }
    if (f <= 0.0f) return out;
    switch (method) {
        case FillMethod::Horizontal:
            out.push_back(cut(rect, uv, rect.x, rect.x + rect.width * f, rect.y, rect.bottom()));
            break;
        case FillMethod::Vertical:
            // Grows upwards from the bottom edge: y 10, height 100 and amount 0.25 give the strip
            // from 85 to 110.
            out.push_back(cut(rect, uv, rect.x, rect.right(), rect.bottom() - rect.height * f,
                              rect.bottom()));
            break;
        case FillMethod::Radial360:
            radialPieces(rect, uv, f, out);
            break;
        case FillMethod::None:
            break;
    }
    return out;
}

}  // namespace tb
