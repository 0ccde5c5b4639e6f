#pragma once
// The autopilot's hands: fingers on the touch screen and keys on the keyboard. Each frame the
// pilot says what it wants held or tapped; the hands turn the difference from the last frame
// into input events fed into the input pump, exactly as a player's touches and key presses
// arrive. What a finger presses is found by the button's rectangle on the screen, and a press
// goes only where the UI would hand it to that very button.
#include <array>
#include <optional>
#include <set>

#include "engine/core/ref.hpp"
#include "engine/input/input_pump.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_system.hpp"

namespace tb::autopilot {

// The fingers, one per job, so the tank can drive, turn its turret and raise its cannon at
// once. Their pointer ids are the enum values (fingers are pointers 1 and up).
enum class Finger { Tap = 1, Turret = 2, Cannon = 3, Steer = 4 };

class Hands {
public:
    // This frame's wishes. Whatever is not asked for again is let go at the next apply().
    void hold(Finger finger, const UiButton& button);
    void holdKey(Key key);
    // A click: the tap finger presses now and lifts next frame. False while it is busy with the
    // tap before, or when the button cannot be reached.
    bool tap(const UiButton& button, const UiSystem& ui);
    bool tapBusy() const { return tap_.phase != TapPhase::Idle; }

    // Feeds the events that turn the hands as they were into this frame's wishes.
    void apply(InputPump& pump, const UiSystem& ui);

    // Where a finger lands on the button now; none when no point of it takes a press for it
    // (hidden, covered, or not on a canvas).
    static std::optional<Vec2> pressPoint(const UiButton& button, const UiSystem& ui);

private:
    struct Touch {
        Ref<const UiButton> button;
        Vec2 position{0.0f};
    };
    enum class TapPhase { Idle, Down };
    struct TapState {
        TapPhase phase = TapPhase::Idle;
        Vec2 position{0.0f};
        bool pressed = false;  // the press has been fed
    };

    static constexpr std::size_t kFingers = 4;
    static std::size_t slot(Finger f) { return static_cast<std::size_t>(f) - 1; }

    std::array<std::optional<Touch>, kFingers> touching_;
    std::array<Ref<const UiButton>, kFingers> wanted_;
    std::set<Key> keysDown_;
    std::set<Key> keysWanted_;
    TapState tap_;
};

}  // namespace tb::autopilot
