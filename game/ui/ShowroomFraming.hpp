#pragma once
// Keeps the garage's display model framed on any window: the showroom camera sees at least
// `horizontalFieldOfView` degrees across, widening its vertical angle on narrow windows.
#include "engine/core/reflection.hpp"

namespace game {

class ShowroomFraming : public tb::ComponentOf<ShowroomFraming> {
public:
    float horizontalFieldOfView = 60.0f;

    static void describe(tb::ClassBuilder<ShowroomFraming>& b);

    void Awake() override;
    void lateTick(float dt) override;

    // The vertical angle that shows `horizontalDegrees` across at `aspect` (width / height),
    // never less than `verticalDegrees`.
    static float verticalFieldOfView(float verticalDegrees, float horizontalDegrees, float aspect);

private:
    float authoredFieldOfView_ = 60.0f;
    bool taken_ = false;
};

}  // namespace game
