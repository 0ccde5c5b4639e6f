#include "game/ui/ErrorText.hpp"

#include "engine/core/scene_object.hpp"

namespace game {

void ErrorText::describe(tb::ClassBuilder<ErrorText>& /*b*/) {}

void ErrorText::OnEnable() {
    // Switching the label on while it is shown is no activation, so the first five seconds
    // still count; switching it off ends this routine with it.
    startRoutine(hideLater());
}

tb::TimedRoutine ErrorText::hideLater() {
    co_await tb::WaitSeconds{shownSeconds};
    object().setActive(false);
}

}  // namespace game
