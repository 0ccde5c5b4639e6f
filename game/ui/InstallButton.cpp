/*
 * Asks the platform every frame whether installing is offered and switches the button only on a
 * change.
 */
#include "game/ui/InstallButton.hpp"

#include "engine/platform/app_install.hpp"

namespace game {

void InstallButton::describe(tb::ClassBuilder<InstallButton>& b) {
    b.field("button", &InstallButton::button).method("install", &InstallButton::install);
}

void InstallButton::frameTick(float /*dt*/) {
    show(tb::installOffered());
}

void InstallButton::install() {
    tb::askToInstall();
    // Hidden at once; the next frameTick follows the offer again.
    show(false);
}

void InstallButton::show(bool shown) {
    if (button && button->activeSelf() != shown) button->setActive(shown);
}

}  // namespace game
