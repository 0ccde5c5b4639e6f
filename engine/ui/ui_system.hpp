#pragma once
// Routes pointers to the UI of a scene. Feed it every pointer event of the frame, in order
// (handlePointers with the input state's events, or handlePointer one by one); it finds the
// top-most raycast target under a press, hands the press to the first active PointerHandler on
// that object or above it, and from then on sends that pointer's drags and its release or
// cancel to the same handler (see pointer_handler.hpp). It lives in the scene as a system so
// components can find it: scene.system<UiSystem>().
#include <map>
#include <span>

#include "engine/core/scene.hpp"
#include "engine/input/input_event.hpp"
#include "engine/ui/pointer_handler.hpp"

namespace tb {

class UiSystem : public SceneSystem {
public:
    explicit UiSystem(Scene& scene, PixelSize window = {1920, 1080})
        : scene_(scene), window_(window) {}

    PixelSize windowSize() const { return window_; }
    void setWindowSize(PixelSize window) { window_ = window; }

    // True when the event is the UI's: a press that landed on a raycast target, or any event
    // of a pointer whose press did. Other pointers are left to the game (camera drags).
    bool handlePointer(int pointer, PointerPhase phase, Vec2 screenPosition);
    void handlePointers(std::span<const PointerEvent> events);

    // The top-most active raycast target at a window position, or null.
    SceneObject* hitTest(Vec2 screenPosition) const;
    // The handler a press at a window position would go to, or null (nothing there, or a
    // target no handler takes): what keys and gamepads ask before pressing a button as a
    // finger would.
    Component* pressTargetAt(Vec2 screenPosition) const;
    // Whether a press of this pointer is held by the UI.
    bool captured(int pointer) const;

private:
    struct Capture {
        int pointer;
        Ref<Component> handler;  // none: the press landed on a target nobody handles
        Vec2 pressPosition;
    };
    // Kept by pointer id, so a frame of many pointers costs in proportion to its events.
    using Captures = std::map<int, Capture>;

    bool press(int pointer, Vec2 position);
    UiPointerEvent eventFor(const Capture& capture, Vec2 position) const;
    static PointerHandler* handlerOn(SceneObject& hit, Component** component);

    Scene& scene_;
    PixelSize window_;
    Captures captures_;
};

}  // namespace tb
