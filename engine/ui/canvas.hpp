#pragma once
// The root of a UI tree: a screen overlay authored at a reference resolution and scaled to the
// window. Its own rect is always the whole window; the objects below it carry UiRects.
// Canvases are drawn by sort order, lowest first (equal orders in scene order), and the one
// drawn last takes presses first. A Canvas inside another canvas's tree is not a canvas of its
// own: the outer one decides.
#include "engine/core/reflection.hpp"
#include "engine/ui/ui_geometry.hpp"

namespace tb {

class Canvas : public ComponentOf<Canvas> {
public:
    Vec2 referenceResolution{1920.0f, 1080.0f};
    // 0 follows the window's width, 1 its height; see canvasScaleFactor.
    float matchWidthOrHeight = 0.5f;
    int sortOrder = 0;

    static void describe(ClassBuilder<Canvas>& b);

    CanvasScreen screen(PixelSize window) const;
};

// The canvas an object belongs to (the outermost Canvas on it or above it), or null.
const Canvas* canvasOf(const SceneObject& object);

}  // namespace tb
