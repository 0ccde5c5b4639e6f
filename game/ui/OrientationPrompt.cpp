#include "game/ui/OrientationPrompt.hpp"

#include "engine/core/scene.hpp"
#include "engine/ui/ui_system.hpp"

namespace game {

namespace {
// The clock's holder name; other holds (a pause menu) keep their own.
constexpr std::string_view kHolder = "turn sideways";
}  // namespace

void OrientationPrompt::describe(tb::ClassBuilder<OrientationPrompt>& b) {
    b.field("prompt", &OrientationPrompt::prompt);
}

void OrientationPrompt::Start() {
    if (tb::SceneObject* p = prompt.get()) p->setActive(false);
    follow();
}

void OrientationPrompt::lateTick(float /*dt*/) {
    follow();
}

void OrientationPrompt::OnDisable() {
    hold(false);
}

void OrientationPrompt::follow() {
    const tb::UiSystem* ui = scene().system<tb::UiSystem>();
    if (!ui) return;
    const tb::PixelSize window = ui->windowSize();
    hold(window.height > window.width);
}

void OrientationPrompt::hold(bool on) {
    if (on == holding_) return;
    holding_ = on;
    if (tb::SceneObject* p = prompt.get()) p->setActive(on);
    scene().clock().setHeld(kHolder, on);
    // As on the way to the background: what was won so far is saved before the game waits.
    scene().broadcastPause(on);
}

}  // namespace game
