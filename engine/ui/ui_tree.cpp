#include "engine/ui/ui_tree.hpp"

#include <algorithm>

#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_text.hpp"

namespace tb {
namespace {

void visitTree(SceneObject& object, const CanvasScreen& screen, const UiPlacement& placement,
               const UiNodeVisitor& visit) {
    visit({object, screen, placement});
    for (const Transform* child : object.transform().children()) {
        SceneObject& c = child->object();
        if (!c.activeSelf()) continue;
        const UiRect* rect = c.getComponent<UiRect>();
        visitTree(c, screen, rect ? rect->placeIn(placement) : placement, visit);
    }
}

// Draw order backwards: the children last to first, each with its subtree, before the object.
SceneObject* topTargetIn(SceneObject& object, const CanvasScreen& screen,
                         const UiPlacement& placement, Vec2 canvasPoint) {
    // Shrunk to nothing (a closed panel), the rect and all under it have no area and hold no
    // point: the scale passes down to every rect below.
    if (placement.space.scale.x == 0.0f || placement.space.scale.y == 0.0f) return nullptr;
    const std::vector<Transform*>& children = object.transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        SceneObject& c = (*it)->object();
        if (!c.activeSelf()) continue;
        const UiRect* rect = c.getComponent<UiRect>();
        SceneObject* hit =
            topTargetIn(c, screen, rect ? rect->placeIn(placement) : placement, canvasPoint);
        if (hit) return hit;
    }
    // The rect first: most objects lie elsewhere, and it is the cheaper question.
    if (placement.canvasBox().contains(canvasPoint) && isRaycastTarget(object)) return &object;
    return nullptr;
}

}  // namespace

std::vector<const Canvas*> canvasesInDrawOrder(const Scene& scene) {
    std::vector<const Canvas*> out;
    // An object's canvas is its first one; canvasOf names only that one.
    scene.forEachComponentOf<Canvas>([&](const Canvas& c) {
        if (c.isActiveAndEnabled() && canvasOf(c.object()) == &c) out.push_back(&c);
    });
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

void forEachUiNode(const Scene& scene, PixelSize window, const UiNodeVisitor& visit) {
    for (const Canvas* canvas : canvasesInDrawOrder(scene)) {
        const CanvasScreen screen = canvas->screen(window);
        visitTree(canvas->object(), screen, screen.rootPlacement(), visit);
    }
}

SceneObject* topRaycastTargetAt(const Scene& scene, PixelSize window, Vec2 screenPosition) {
    const std::vector<const Canvas*> canvases = canvasesInDrawOrder(scene);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        const CanvasScreen screen = (*it)->screen(window);
        if (SceneObject* hit = topTargetIn((*it)->object(), screen, screen.rootPlacement(),
                                           screen.toCanvas(screenPosition)))
            return hit;
    }
    return nullptr;
}

bool isRaycastTarget(const SceneObject& object) {
    for (const auto& c : object.components()) {
        if (!c->enabled()) continue;
        if (const auto* image = componentCast<const UiImage>(c.get());
            image && image->raycastTarget)
            return true;
        if (const auto* text = componentCast<const UiText>(c.get()); text && text->raycastTarget)
            return true;
    }
    return false;
}

}  // namespace tb
