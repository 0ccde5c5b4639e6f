#include "game/ui/StorePanelScript.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_animator.hpp"
#include "engine/ui/ui_button.hpp"

namespace game {

void StorePanelScript::describe(tb::ClassBuilder<StorePanelScript>& b) {
    b.field("hiddenWhileClosed", &StorePanelScript::hiddenWhileClosed)
        .method("storePanelOpen", &StorePanelScript::storePanelOpen);
}

void StorePanelScript::storePanelOpen(bool open) {
    closed_ = !open;
    if (open) {
        for (const tb::Ref<tb::SceneObject>& o : hiddenWhileClosed) {
            if (o) o->setActive(true);
        }
    }
    frameTick(0);
    if (auto* animator = object().getComponent<tb::UiAnimator>()) {
        animator->setBool("Open", open);
    } else {
        tb::log::warning("StorePanelScript on " + object().name() + ": no UiAnimator to open");
    }
}

void StorePanelScript::frameTick(float /*dt*/) {
    if (!closed_) return;
    for (const tb::Ref<tb::SceneObject>& o : hiddenWhileClosed) {
        if (!o || !o->activeSelf()) continue;
        // A second finger still on the button keeps it until it lets go, as a button should.
        const auto* button = o->getComponent<tb::UiButton>();
        if (!button || !button->pressed()) o->setActive(false);
    }
}

}  // namespace game
