#pragma once
// The active UI in draw order: canvases by sort order (equal orders in scene order), and within
// a canvas depth first, a parent before its children and siblings in their order. What is drawn
// later lies on top and takes presses first.
#include <functional>
#include <vector>

#include "engine/core/scene.hpp"
#include "engine/ui/canvas.hpp"

namespace tb {

struct UiNode {
    SceneObject& object;
    const CanvasScreen& screen;
    const UiPlacement& placement;
};
using UiNodeVisitor = std::function<void(const UiNode&)>;

std::vector<const Canvas*> canvasesInDrawOrder(const Scene& scene);

// Every active object of every active canvas (the canvas objects included), laid out for the
// window, in draw order.
void forEachUiNode(const Scene& scene, PixelSize window, const UiNodeVisitor& visit);

// The top-most active raycast target whose rect holds the window position, or null: the last
// of forEachUiNode's nodes to hold it, found by walking that order backwards and stopping there.
SceneObject* topRaycastTargetAt(const Scene& scene, PixelSize window, Vec2 screenPosition);

// Whether the object takes presses: an enabled UiImage or UiText on it is a raycast target.
bool isRaycastTarget(const SceneObject& object);

}  // namespace tb
