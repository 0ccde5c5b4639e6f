#pragma once
// How components hear pointers. A component that also derives from PointerHandler receives the
// presses that land on its object or on anything under it (the top-most raycast target under
// the pointer, then up through its parents to the first active handler). From a press on, that
// pointer belongs to the handler (capture): every drag and the release or cancel go to it,
// wherever the pointer wanders and even if the handler's object has been hidden meanwhile
// (a removed handler gets nothing more). Each finger is its own pointer, so several handlers
// can be held at once.
//
//     class SimpleJoystick : public ComponentOf<SimpleJoystick>, public PointerHandler {
//         void onPointerDown(const UiPointerEvent& e) override { ...; onDrag(e); }
//         void onDrag(const UiPointerEvent& e) override {
//             Vec2 p = joystickBG->screenToLocal(e.position, e.window).value_or(Vec2(0.0f));
//             ...
//         }
//         void onPointerUp(const UiPointerEvent&) override { ... }
//     };
#include "engine/core/math.hpp"
#include "engine/render/render_types.hpp"

namespace tb {

struct UiPointerEvent {
    int pointer = 0;           // 0 the mouse, fingers 1, 2, ...
    Vec2 position{0.0f};       // window pixels, y down
    Vec2 pressPosition{0.0f};  // where this pointer went down
    // The pointer is over the handler's object: the top-most raycast target under it is that
    // object or lies under it, and the object is active.
    bool overTarget = false;
    // Up only: the pointer was cancelled (focus lost, the app went away) rather than lifted.
    bool cancelled = false;
    PixelSize window;  // for UiRect::screenToLocal
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void onPointerDown(const UiPointerEvent& /*event*/) {}
    virtual void onDrag(const UiPointerEvent& /*event*/) {}
    // Lifted or cancelled; the last event of this pointer.
    virtual void onPointerUp(const UiPointerEvent& /*event*/) {}
};

}  // namespace tb
