#pragma once
// The loading panel's bar: empty when the panel is shown, full after `seconds` of game time, the
// length of a loading sequence, so it fills as the sequence runs and stands still with it.
#include "engine/core/reflection.hpp"
#include "engine/ui/ui_image.hpp"

namespace game {

class LoadingBar : public tb::ComponentOf<LoadingBar> {
public:
    tb::Ref<tb::UiImage> Fill;  // a horizontally filled image
    float seconds = 4.0f;

    static void describe(tb::ClassBuilder<LoadingBar>& b);

    void OnEnable() override;
    void frameTick(float dt) override;

private:
    void show();

    float elapsed_ = 0;
};

}  // namespace game
