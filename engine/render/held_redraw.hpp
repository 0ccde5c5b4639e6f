#pragma once
// Whether the next frame needs drawing. While the game clock is held (the turn prompt, the pause
// menu) nothing in the picture moves but what the player does, so a held frame is drawn only for
// a few frames after a change: the hold beginning, input, a new window size. A phone held
// upright or left paused then spends no power, and a page no main-thread time, drawing the same
// picture again.
namespace tb {

class HeldRedraw {
public:
    // Frames drawn after a change, so that what the change set off (a button's press, the
    // overlay laid out for a new size) reaches the screen.
    static constexpr int kFramesAfterChange = 3;

    // After each frame: whether the clock is held and whether anything changed in the frame;
    // true when the next frame is to be drawn.
    bool afterFrame(bool held, bool changed) {
        if (!held) {
            wasHeld_ = false;
            return true;
        }
        quietFrames_ = changed || !wasHeld_ ? 0 : quietFrames_ + 1;
        wasHeld_ = true;
        return quietFrames_ < kFramesAfterChange;
    }

private:
    bool wasHeld_ = false;
    int quietFrames_ = 0;
};

}  // namespace tb
