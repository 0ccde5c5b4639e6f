#pragma once
// Held / pressed-this-frame / released-this-frame for a fixed set of buttons.
#include <bitset>
#include <cstddef>

namespace tb {

template <class E, std::size_t N>
class ButtonStates {
public:
    // False when the button was already held (a second press is no press).
    bool press(E button) {
        const std::size_t i = index(button);
        if (held_[i]) return false;
        held_.set(i);
        pressed_.set(i);
        return true;
    }
    bool release(E button) {
        const std::size_t i = index(button);
        if (!held_[i]) return false;
        held_.reset(i);
        released_.set(i);
        return true;
    }
    void releaseAll() {
        released_ |= held_;
        held_.reset();
    }
    void beginFrame() {
        pressed_.reset();
        released_.reset();
    }

    bool held(E button) const { return held_[index(button)]; }
    bool pressed(E button) const { return pressed_[index(button)]; }
    bool released(E button) const { return released_[index(button)]; }

private:
    static std::size_t index(E button) { return static_cast<std::size_t>(button); }
    std::bitset<N> held_, pressed_, released_;
};

}  // namespace tb
