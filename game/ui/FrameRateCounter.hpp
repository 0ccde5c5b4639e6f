#pragma once
// The frame-rate counter the settings can show: frames per second of real time, averaged over
// half a second so the number can be read, written into the UiText on its own object.
#include "engine/core/reflection.hpp"

namespace game {

class FrameRateCounter : public tb::ComponentOf<FrameRateCounter> {
public:
    float period = 0.5f;  // seconds of real time per reading

    static void describe(tb::ClassBuilder<FrameRateCounter>& b);

    void OnEnable() override;
    void frameTick(float dt) override;

private:
    float seconds_ = 0.0f;
    int frames_ = 0;
};

}  // namespace game
