#pragma once
// Lays out the play controls as the player's settings ask: which drive control shows (the
// joystick, the hold buttons or both), left-handed play (the controls mirrored across the
// screen, so the left thumb aims and fires and the right one drives, with the fire button
// under the thumb at the edge; the pairs of left and right arrows trade places, so each left
// arrow still sits left of its right one) and the controls' size (a cluster grows or shrinks
// about the screen edge it is anchored to, so it keeps its shape and stays in its corner). It works
// from the authored placement, taken the first time it lays out, so any sequence of settings ends
// where the last one says.
#include <vector>

#include "engine/core/reflection.hpp"
#include "engine/ui/ui_geometry.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/shared/game_settings.hpp"

namespace game {

class PlayControlsLayout : public tb::ComponentOf<PlayControlsLayout> {
public:
    tb::Ref<tb::SceneObject> joystick;
    tb::Ref<tb::SceneObject> driveButtons;
    std::vector<tb::Ref<tb::UiRect>> controls;  // mirrored and sized
    // Indices into controls, two by two: the left and the right arrow of a pair.
    std::vector<int> arrowPairs;
    std::vector<tb::Ref<tb::UiRect>> unsized;  // mirrored only
    float smallScale = 0.85f;
    float largeScale = 1.2f;

    static void describe(tb::ClassBuilder<PlayControlsLayout>& b);
    std::vector<std::string> check() const;

    void apply(const GameSettings& settings);

    // Where a control authored at `authored` goes: its offset from its anchors and its size
    // times `scale`, mirrored across the middle of the screen when `mirrored`.
    static tb::UiRectLayout placed(const tb::UiRectLayout& authored, bool mirrored, float scale);

private:
    void takeAuthored();

    std::vector<tb::UiRectLayout> authored_;
    std::vector<tb::UiRectLayout> authoredUnsized_;
    bool taken_ = false;
};

}  // namespace game
