#include "game/ui/StorePanelScript.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_animator.hpp"

namespace game {

void StorePanelScript::describe(tb::ClassBuilder<StorePanelScript>& b) {
    b.field("hiddenWhileClosed", &StorePanelScript::hiddenWhileClosed)
        .method("storePanelOpen", &StorePanelScript::storePanelOpen);
}

void StorePanelScript::storePanelOpen(bool open) {
    for (const tb::Ref<tb::SceneObject>& o : hiddenWhileClosed) {
        if (o) o->setActive(open);
    }
    if (auto* animator = object().getComponent<tb::UiAnimator>()) {
        animator->setBool("Open", open);
    } else {
        tb::log::warning("StorePanelScript on " + object().name() + ": no UiAnimator to open");
    }
}

}  // namespace game
