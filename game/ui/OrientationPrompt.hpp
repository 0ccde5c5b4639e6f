#pragma once
// The game is played in landscape. While the window is taller than wide this shows its
// `prompt` ("Turn your phone sideways") over everything and holds the game as a trip to the
// background does: the progress is saved and game time stands still, until the window is wide
// again. It sits on an object that stays active, so it keeps watching while the prompt is off.
#include "engine/core/reflection.hpp"

namespace game {

class OrientationPrompt : public tb::ComponentOf<OrientationPrompt> {
public:
    tb::Ref<tb::SceneObject> prompt;

    static void describe(tb::ClassBuilder<OrientationPrompt>& b);

    void Start() override;
    // Before the frame is drawn, so a turned phone sees the prompt in the same frame.
    void lateTick(float dt) override;
    void OnDisable() override;

    bool holding() const { return holding_; }

private:
    void follow();
    void hold(bool on);

    bool holding_ = false;
};

}  // namespace game
