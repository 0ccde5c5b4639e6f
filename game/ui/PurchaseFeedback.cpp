/*
 * Takes a drop in money from one frame to the next as a purchase, which sounds, shows the sum and
 * starts a timer. The coin's swell and the label's rise and fade are worked out from the time left
 * alone, so another purchase midway simply starts them over.
 */
#include "game/ui/PurchaseFeedback.hpp"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/scene_object.hpp"
#include "game/flow/userdata.hpp"
#include "game/ui/SelectPanelScript.hpp"

namespace game {

void PurchaseFeedback::describe(tb::ClassBuilder<PurchaseFeedback>& b) {
    b.field("Coin", &PurchaseFeedback::Coin)
        .field("Spent", &PurchaseFeedback::Spent)
        .field("buySound", &PurchaseFeedback::buySound);
}

void PurchaseFeedback::OnEnable() {
    // Money changed while the garage was away (a level's bonus) is no purchase.
    if (const userdata* profile = SelectPanelScript::profileOf(object()))
        lastMoney_ = profile->money;
    remaining_ = 0;
    show(0);
}

void PurchaseFeedback::frameTick(float dt) {
    const userdata* profile = SelectPanelScript::profileOf(object());
    if (!profile) return;
    if (profile->money < lastMoney_) {
        if (Spent) {
            if (auto* label = Spent->object().getComponent<tb::UiText>()) {
                // A fall from 500 to 380 reads "-120".
                label->text = "-" + std::to_string(lastMoney_ - profile->money);
            }
        }
        if (buySound) buySound->play();
        remaining_ = kSeconds;
    } else if (remaining_ > 0) {
        remaining_ = std::max(0.0f, remaining_ - dt);
    }
    lastMoney_ = profile->money;
    show(remaining_);
}

void PurchaseFeedback::show(float left) {
    const float t = 1.0f - left / kSeconds;  // 0 at the purchase, 1 when settled
    const bool running = left > 0;
    if (Coin) {
        // Half a sine wave: no swell at either end, the full kSwell at t = 0.5.
        const float swell = running ? kSwell * std::sin(std::numbers::pi_v<float> * t) : 0.0f;
        Coin->scale = {1.0f + swell, 1.0f + swell};
    }
    if (Spent) {
        // The resting place is taken once, before the first move; taken again midway, each rise
        // would add to the last.
        if (!homeTaken_) {
            spentHome_ = Spent->anchoredPosition;
            homeTaken_ = true;
        }
        Spent->anchoredPosition = spentHome_ + tb::Vec2{0.0f, running ? kRise * t : 0.0f};
        if (auto* label = Spent->object().getComponent<tb::UiText>()) {
            // Fades late, to stay readable: at t = 0.5 the alpha is still 0.75.
            label->color.a = running ? 1.0f - t * t : 0.0f;
        }
    }
}

}  // namespace game
