#pragma once
// A notice label that hides itself five seconds after it was shown. Showing it again while it
// is still up does not restart the five seconds.
#include "engine/core/reflection.hpp"
#include "engine/core/routine.hpp"

namespace game {

class ErrorText : public tb::ComponentOf<ErrorText> {
public:
    static constexpr float shownSeconds = 5.0f;

    static void describe(tb::ClassBuilder<ErrorText>& b);

    void OnEnable() override;

private:
    tb::TimedRoutine hideLater();
};

}  // namespace game
