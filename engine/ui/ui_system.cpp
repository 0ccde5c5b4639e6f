/*
 * Tracks which pointers the UI holds: a press that hits a raycast target stores a capture under
 * the pointer's id, later events look it up, and a release or cancel erases it. The handler is
 * chosen once, at the press, and gets the later events wherever the pointer has moved; the hit
 * test is repeated only to fill in overTarget. The window size must match what is drawn, since the
 * hit tests use it.
 */
#include "engine/ui/ui_system.hpp"

#include "engine/ui/ui_tree.hpp"

namespace tb {

SceneObject* UiSystem::hitTest(Vec2 screenPosition) const {
    return topRaycastTargetAt(scene_, window_, screenPosition);
}

bool UiSystem::captured(int pointer) const {
    return captures_.count(pointer) != 0;
}

// Walks from the hit object up through its parents, so a press on an image inside a button can
// reach the button. On one object the first active handler in component order wins. When null is
// returned, *component is left as it was.
PointerHandler* UiSystem::handlerOn(SceneObject& hit, Component** component) {
    for (SceneObject* o = &hit; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            if (!c->isActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<PointerHandler*>(c.get())) {
                *component = c.get();
                return h;
            }
        }
    }
    return nullptr;
}

Component* UiSystem::pressTargetAt(Vec2 screenPosition) const {
    SceneObject* hit = hitTest(screenPosition);
    Component* component = nullptr;
    if (hit) handlerOn(*hit, &component);
    return component;
}

UiPointerEvent UiSystem::eventFor(const Capture& capture, Vec2 position) const {
    UiPointerEvent e;
    e.pointer = capture.pointer;
    e.position = position;
    e.pressPosition = capture.pressPosition;
    e.window = window_;
    const Component* handler = capture.handler.get();
    if (handler && handler->object().activeInHierarchy()) {
        const SceneObject* hit = hitTest(position);
        e.overTarget = hit && (hit == &handler->object() ||
                               hit->transform().isChildOf(handler->object().transform()));
    }
    return e;
}

bool UiSystem::press(int pointer, Vec2 position) {
    SceneObject* hit = hitTest(position);
    if (!hit) return false;
    Component* component = nullptr;
    PointerHandler* handler = handlerOn(*hit, &component);
    // Stored even when no handler was found, so the rest of this pointer's events still count as
    // the UI's and are not left to the game.
    const Capture& capture =
        captures_.insert_or_assign(pointer, Capture{pointer, Ref<Component>(component), position})
            .first->second;
    if (handler) {
        UiPointerEvent e = eventFor(capture, position);
        handler->onPointerDown(e);
    }
    return true;
}

bool UiSystem::handlePointer(int pointer, PointerPhase phase, Vec2 screenPosition) {
    const auto it = captures_.find(pointer);
    if (phase == PointerPhase::Press) {
        // A press without the release of the one before (a lost event): end that one first.
        if (it != captures_.end()) handlePointer(pointer, PointerPhase::Cancel, screenPosition);
        return press(pointer, screenPosition);
    }
    if (it == captures_.end()) return false;
    // A copy, because the erase below, or a handler that feeds events itself, can remove the map
    // entry while it is still needed.
    const Capture capture = it->second;
    const bool ends = phase == PointerPhase::Release || phase == PointerPhase::Cancel;
    // Forgotten before the handler runs, so a handler that feeds pointers itself sees the end.
    if (ends) captures_.erase(it);
    auto* handler = dynamic_cast<PointerHandler*>(capture.handler.get());
    if (!handler) return true;
    UiPointerEvent e = eventFor(capture, screenPosition);
    if (phase == PointerPhase::Drag) {
        handler->onDrag(e);
    } else {
        e.cancelled = phase == PointerPhase::Cancel;
        if (e.cancelled) e.overTarget = false;
        handler->onPointerUp(e);
    }
    return true;
}

void UiSystem::handlePointers(std::span<const PointerEvent> events) {
    for (const PointerEvent& e : events)
        handlePointer(e.pointer, e.phase, e.position);
}

}  // namespace tb
