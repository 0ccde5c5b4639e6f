#pragma once
// Watches a few keys and gamepad inputs as one button, down while any of them is down, and
// tells each frame what the player did with it since the last look: pushed it, let it go, or
// both within the frame (a tap). An input that is already down when the watch settles counts
// only once it has been let go and pushed again, as a finger already on the screen does not
// press a button that appears under it.
//
// Sticks are pushes past a threshold, held until they fall back below a lower one, so a thumb
// resting near the threshold does not press and release over and over.
#include <span>
#include <string>
#include <vector>

#include "engine/input/input_state.hpp"
#include "game/controls/control_input.hpp"

namespace game {

struct StickThresholds {
    float pressAt = 0.5f;
    float releaseAt = 0.35f;
};

enum class InputChange { None, Down, Up, Tap };

class InputWatch {
public:
    // Names that are no key or no gamepad input are left out (see unknownInputs).
    void watch(std::span<const std::string> keys, std::span<const std::string> gamepad);
    bool empty() const { return inputs_.empty(); }

    // The first key or gamepad input watched, for the on-screen hint; null when there is none.
    const ControlInput* firstKey() const;
    const ControlInput* firstGamepadInput() const;

    // Takes the inputs as they are now, as no change.
    void settle(const tb::InputState& state, StickThresholds sticks);
    InputChange update(const tb::InputState& state, StickThresholds sticks);
    bool down() const { return down_; }

private:
    struct Watched {
        ControlInput input;
        bool latched = false;  // sticks: pushed past the threshold
    };
    struct Reading {
        bool down = false;
        bool pushed = false;  // went down this frame
    };
    static Reading read(Watched& w, const tb::InputState& state, StickThresholds sticks);
    Reading readAll(const tb::InputState& state, StickThresholds sticks);

    std::vector<Watched> inputs_;
    bool down_ = false;
};

// One line per name that is no key (keys) or no gamepad input (gamepad), naming the field.
std::vector<std::string> unknownInputs(std::string_view field, std::span<const std::string> names,
                                       bool keys);

}  // namespace game
