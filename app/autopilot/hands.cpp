/*
 * Compares what the pilot wants this frame with what was fed last frame, and sends the pump just
 * the changes. hold(), holdKey() and tap() record wishes and feed nothing themselves, so they have
 * to come before apply() in the same frame. apply() lets go before it presses, and uses up the
 * hold wishes as it goes. A tap is kept apart from the holds because it runs over two apply()
 * calls.
 */
#include "app/autopilot/hands.hpp"

#include <cmath>

#include "engine/ui/ui_rect.hpp"

namespace tb::autopilot {
namespace {

// A button without a rectangle of its own is measured by its nearest ancestor that has one.
const UiRect* rectOf(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent())
        if (const UiRect* r = o->getComponent<UiRect>()) return r;
    return nullptr;
}

// The handler a press at the hit object reaches: the first active pointer handler on it or
// above it, as the UI routes presses.
const Component* pressHandler(const SceneObject& hit) {
    for (const SceneObject* o = &hit; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            if (!c->isActiveAndEnabled()) continue;
            if (dynamic_cast<const PointerHandler*>(c.get())) return c.get();
        }
    }
    return nullptr;
}

}  // namespace

std::optional<Vec2> Hands::pressPoint(const UiButton& button, const UiSystem& ui) {
    if (!button.isActiveAndEnabled()) return std::nullopt;
    const UiRect* rect = rectOf(button.object());
    if (!rect) return std::nullopt;
    const std::optional<UiResolvedRect> resolved = rect->resolve(ui.windowSize());
    if (!resolved) return std::nullopt;
    const PixelRect box = resolved->screen.toPixels(resolved->placement.canvasBox());
    if (!(box.width > 2 && box.height > 2)) return std::nullopt;
    // The middle first, then points further out, for a button partly covered by another.
    static constexpr float kTries[][2] = {{0.5f, 0.5f},   {0.3f, 0.5f},   {0.7f, 0.5f},
                                          {0.5f, 0.3f},   {0.5f, 0.7f},   {0.25f, 0.25f},
                                          {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}};
    for (const auto& t : kTries) {
        // Rounded to whole pixels: a box at x 100, 50 wide, tried at 0.3 gives 115.
        const Vec2 p{std::round(box.x + box.width * t[0]), std::round(box.y + box.height * t[1])};
        // Off the window (a panel slid away) no finger gets there.
        const PixelSize window = ui.windowSize();
        if (p.x < 0 || p.y < 0 || p.x >= static_cast<float>(window.width) ||
            p.y >= static_cast<float>(window.height))
            continue;
        const SceneObject* hit = ui.hitTest(p);
        // A label on the button without a handler passes the press up to it; a child with its own
        // active handler keeps the press, so that point does not count.
        if (hit && pressHandler(*hit) == &button) return p;
    }
    return std::nullopt;
}

void Hands::hold(Finger finger, const UiButton& button) {
    wanted_[slot(finger)] = Ref<const UiButton>(&button);
}

void Hands::holdKey(Key key) {
    keysWanted_.insert(key);
}

bool Hands::tap(const UiButton& button, const UiSystem& ui) {
    if (tapBusy() || !button.interactable) return false;
    const std::optional<Vec2> at = pressPoint(button, ui);
    if (!at) return false;
    // The point is fixed here, so the lift goes where the press went even if the button moves in
    // between.
    tap_ = {TapPhase::Down, *at, false};
    return true;
}

void Hands::apply(InputPump& pump, const UiSystem& ui) {
    for (Key key : keysDown_)
        if (!keysWanted_.count(key)) pump.feed(KeyEvent{key, false});
    for (Key key : keysWanted_)
        if (!keysDown_.count(key)) pump.feed(KeyEvent{key, true});
    keysDown_ = std::move(keysWanted_);
    // A moved-from set has no guaranteed contents, so it is emptied before the next frame's
    // wishes.
    keysWanted_.clear();

    for (std::size_t i = 0; i < kFingers; ++i) {
        const int pointer = static_cast<int>(i) + 1;
        if (pointer == static_cast<int>(Finger::Tap)) continue;
        std::optional<Touch>& touch = touching_[i];
        const UiButton* want = wanted_[i].get();
        wanted_[i] = {};
        // Still the same button: no event, and the finger stays at its first point even if the
        // button has moved since.
        if (touch && want && touch->button.get() == want) continue;
        if (touch) {
            pump.feed(PointerEvent{pointer, PointerPhase::Release, touch->position});
            touch.reset();
        }
        if (!want || !want->interactable) continue;
        // With no point to press, the finger stays up, and a hold() next frame tries again.
        if (const std::optional<Vec2> at = pressPoint(*want, ui)) {
            pump.feed(PointerEvent{pointer, PointerPhase::Press, *at});
            touch = Touch{Ref<const UiButton>(want), *at};
        }
    }

    const int tapPointer = static_cast<int>(Finger::Tap);
    // One apply() presses and the next lifts, so a tap asked for in frame 1 keeps tap() refusing
    // until frame 3.
    if (tap_.phase == TapPhase::Down) {
        if (!tap_.pressed) {
            pump.feed(PointerEvent{tapPointer, PointerPhase::Press, tap_.position});
            tap_.pressed = true;
        } else {
            pump.feed(PointerEvent{tapPointer, PointerPhase::Release, tap_.position});
            tap_ = {};
        }
    }
}

}  // namespace tb::autopilot
