/*
 * Finds the canvas that governs an object and computes its scale for a given window size.
 */
#include "engine/ui/canvas.hpp"

namespace tb {

void Canvas::describe(ClassBuilder<Canvas>& b) {
    b.field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("sortOrder", &Canvas::sortOrder);
}

CanvasScreen Canvas::screen(PixelSize window) const {
    return {window, canvasScaleFactor(referenceResolution, matchWidthOrHeight, window)};
}

const Canvas* canvasOf(const SceneObject& object) {
    const Canvas* outermost = nullptr;
    // Climbs to the root without stopping at the first hit; each higher Canvas replaces the one
    // found below it.
    for (const SceneObject* o = &object; o; o = o->parent()) {
        if (const Canvas* c = o->getComponent<Canvas>()) outermost = c;
    }
    return outermost;
}

}  // namespace tb
