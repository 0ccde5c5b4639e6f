#pragma once
// Lays out the play controls as the player's settings ask: which drive control shows (the
// joystick, the hold buttons or both), left-handed play (every control mirrored across the
// screen, so the left thumb aims and fires and the right one drives) and the controls' size
// (each grows or shrinks with its distance from the screen edge it is anchored to, so a cluster
// keeps its shape and stays in its corner). It works from the authored placement, taken the
// first time it lays out, so any sequence of settings ends where the last one says.
#include <vector>

#include "engine/core/reflection.hpp"
#include "engine/ui/ui_geometry.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/ui/game_settings.hpp"

namespace game {

class PlayControlsLayout : public tb::ComponentOf<PlayControlsLayout> {
public:
    tb::Ref<tb::SceneObject> joystick;
    tb::Ref<tb::SceneObject> driveButtons;
    std::vector<tb::Ref<tb::UiRect>> controls;  // mirrored and sized
    float smallScale = 0.85f;
    float largeScale = 1.2f;

    static void describe(tb::ClassBuilder<PlayControlsLayout>& b);

    void apply(const GameSettings& settings);

    // What a control authored at `authored` gets: mirrored across the middle when
    // `mirrored`, its offset from its anchors and its size times `scale`.
    static tb::UiRectLayout placed(const tb::UiRectLayout& authored, bool mirrored, float scale);

private:
    void takeAuthored();

    std::vector<tb::UiRectLayout> authored_;
    bool taken_ = false;
};

}  // namespace game
