/*
 * Lets a test set up UI elements in a line or two, send pointer events to them and compare what
 * happened. UiFixture builds objects under its canvas from a RectPlacement and passes each pointer
 * phase straight to the UiSystem. Controls and PointerProbe keep what they receive in order of
 * arrival, as text or as copied events, and the test reads those lists afterwards. The fixture's
 * constructor registers the component classes, so it comes before any lookup by class name.
 */
#pragma once
// A scene with one canvas and a UI system, and small components that note what reaches them.
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/reflection.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/render_frame.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/pointer_handler.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_components.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_system.hpp"

namespace tb::testing {

// Stands in for the game's controls: every registered method notes its call.
class Controls : public ComponentOf<Controls> {
public:
    // In call order, each entry is the method's name, a colon and the argument, such as
    // SelectMap:3; SetupGame has no argument and leaves its bare name.
    std::vector<std::string> calls;

    static void describe(ClassBuilder<Controls>& b) {
        b.method("ForwardVoid", &Controls::ForwardVoid)
            .method("LeftTurret", &Controls::LeftTurret)
            .method("SelectMap", &Controls::SelectMap)
            .method("SetupGame", &Controls::SetupGame)
            .method("SetZoom", &Controls::SetZoom)
            .method("SetName", &Controls::SetName)
            .method("storePanelOpen", &Controls::storePanelOpen);
    }
    static void registerOnce() { ComponentRegistry::instance().add<Controls>("Controls"); }

    void ForwardVoid(bool on) { note("ForwardVoid", on); }
    void LeftTurret(bool on) { note("LeftTurret", on); }
    void SelectMap(int map) { calls.push_back("SelectMap:" + std::to_string(map)); }
    void SetupGame() { calls.push_back("SetupGame"); }
    // std::to_string writes six decimals, so SetZoom(1.5f) is noted as SetZoom:1.500000 and a test
    // must expect that text.
    void SetZoom(float zoom) { calls.push_back("SetZoom:" + std::to_string(zoom)); }
    void SetName(std::string name) { calls.push_back("SetName:" + name); }
    void storePanelOpen(bool open) { note("storePanelOpen", open); }

    // Swapping leaves the list empty, so the next take() returns only the calls made since this
    // one.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(calls);
        return out;
    }

private:
    void note(const std::string& what, bool on) {
        calls.push_back(what + ":" + (on ? "true" : "false"));
    }
};

// A pointer handler that keeps every event it gets.
class PointerProbe : public ComponentOf<PointerProbe>, public PointerHandler {
public:
    // The event is held by value, so it can still be read after the handler has returned.
    struct Seen {
        std::string phase;  // "down", "drag", "up"
        UiPointerEvent event;
    };
    std::vector<Seen> seen;

    void onPointerDown(const UiPointerEvent& e) override { seen.push_back({"down", e}); }
    void onDrag(const UiPointerEvent& e) override { seen.push_back({"drag", e}); }
    void onPointerUp(const UiPointerEvent& e) override { seen.push_back({"up", e}); }

    std::vector<std::string> phases() const {
        std::vector<std::string> out;
        for (const Seen& s : seen)
            out.push_back(s.phase);
        return out;
    }
};

// With the defaults, both anchors and the pivot sit at the parent's middle with no offset, which
// gives a centred 100 x 100 box.
struct RectPlacement {
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 position{0.0f};
    Vec2 size{100.0f};
};

// The anchors span the parent from corner to corner, so zero size and zero position leave no
// difference from the parent's own rect.
inline RectPlacement stretchAll() {
    return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
}

// 200 x 100 at (20, 20) from the top-left corner of the window.
inline const RectPlacement kTopLeft{{0, 1}, {0, 1}, {0, 1}, {20, -20}, {200, 100}};

// The quads among what the UI adds to a frame, in order.
inline std::vector<OverlayQuad> quadsOf(const std::vector<OverlayItem>& items) {
    std::vector<OverlayQuad> out;
    for (const OverlayItem& i : items) {
        if (const auto* q = std::get_if<OverlayQuad>(&i)) out.push_back(*q);
    }
    return out;
}

struct UiFixture {
    // Must stay declared before ui and canvas: members are initialised in declaration order, and
    // both references are bound to things this scene creates and owns.
    Scene scene;
    UiSystem& ui;
    SceneObject& canvas;

    explicit UiFixture(PixelSize window = {1920, 1080})
        : ui(scene.addSystem(std::make_unique<UiSystem>(scene, window))),
          canvas(scene.createObject("Canvas")) {
        // The registry is one shared instance, so a second fixture in the same process registers
        // the same classes again.
        registerUiComponents();
        Controls::registerOnce();
        canvas.addComponent<Canvas>();
    }

    // An object with a rect and, unless asked otherwise, a raycast-target image.
    SceneObject& element(const std::string& name, const RectPlacement& placement,
                         SceneObject* parent = nullptr, bool withImage = true) {
        // Without a parent the object hangs directly under the canvas.
        SceneObject& o = scene.createObject(name, parent ? parent : &canvas);
        o.addComponent<UiRect>().setLayout({placement.anchorMin, placement.anchorMax,
                                            placement.pivot, placement.position, placement.size});
        if (withImage) o.addComponent<UiImage>();
        return o;
    }

    UiButton& button(const std::string& name, const RectPlacement& placement,
                     SceneObject* parent = nullptr) {
        // Keeps element()'s default image, which gives the hit test something to find.
        return element(name, placement, parent).addComponent<UiButton>();
    }

    // Returns a name even for a miss, so a failed comparison prints readable text instead of an
    // address.
    std::string hitName(Vec2 screen) const {
        const SceneObject* hit = ui.hitTest(screen);
        return hit ? hit->name() : "(none)";
    }

    // The pointer number links the phases of one touch: use the same one from press to release,
    // and another for a second finger.
    bool press(int pointer, Vec2 at) { return ui.handlePointer(pointer, PointerPhase::Press, at); }
    bool drag(int pointer, Vec2 at) { return ui.handlePointer(pointer, PointerPhase::Drag, at); }
    bool release(int pointer, Vec2 at) {
        return ui.handlePointer(pointer, PointerPhase::Release, at);
    }
    bool cancel(int pointer, Vec2 at) {
        return ui.handlePointer(pointer, PointerPhase::Cancel, at);
    }
};

}  // namespace tb::testing
