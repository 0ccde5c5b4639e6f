/*
 * Drives a panel's open flag, the objects hidden beside it and its shade. storePanelOpen records
 * the state and acts on it at once; frameTick then retries the hiding while the panel stays
 * closed, and lateTick fits the shade to the animator's progress.
 */
#include "game/ui/StorePanelScript.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_animator.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_rect.hpp"

namespace game {

void StorePanelScript::describe(tb::ClassBuilder<StorePanelScript>& b) {
    b.field("hiddenWhileClosed", &StorePanelScript::hiddenWhileClosed)
        .field("shade", &StorePanelScript::shade)
        .method("storePanelOpen", &StorePanelScript::storePanelOpen);
}

void StorePanelScript::storePanelOpen(bool open) {
    closed_ = !open;
    if (open) {
        for (const tb::Ref<tb::SceneObject>& o : hiddenWhileClosed) {
            if (o) o->setActive(true);
        }
    }
    // Hides what it can within this call instead of a frame later. When opening, closed_ is
    // already false, so this returns at once.
    frameTick(0);
    if (auto* animator = object().getComponent<tb::UiAnimator>()) {
        animator->setBool("Open", open);
    } else {
        tb::log::warning("StorePanelScript on " + object().name() + ": no UiAnimator to open");
    }
}

void StorePanelScript::Awake() {
    // Kept before lateTick first overwrites the alpha; multiplying the faded value again each
    // frame would drive it to zero.
    if (shade) shadeAlpha_ = shade->color.a;
}

void StorePanelScript::frameTick(float /*dt*/) {
    // False until the first close, so a panel that was never closed hides nothing.
    if (!closed_) return;
    for (const tb::Ref<tb::SceneObject>& o : hiddenWhileClosed) {
        if (!o || !o->activeSelf()) continue;
        // A second finger still on the button keeps it until it lets go, as a button should.
        const auto* button = o->getComponent<tb::UiButton>();
        if (!button || !button->pressed()) o->setActive(false);
    }
}

void StorePanelScript::lateTick(float /*dt*/) {
    if (!shade) return;
    const auto* animator = object().getComponent<tb::UiAnimator>();
    const auto* panel = object().getComponent<tb::UiRect>();
    auto* shadeRect = shade->object().getComponent<tb::UiRect>();
    if (!animator || !panel || !shadeRect) return;
    // Undoes the panel's scale on the shade; a panel scaled to nothing shows nothing anyway.
    constexpr float kSmallest = 1e-4f;
    // At a panel scale of 0.5 the shade gets 2, and the two multiply back to 1.
    if (panel->scale.x > kSmallest && panel->scale.y > kSmallest)
        shadeRect->scale = {1.0f / panel->scale.x, 1.0f / panel->scale.y};
    shade->color.a = shadeAlpha_ * animator->progress();
}

}  // namespace game
