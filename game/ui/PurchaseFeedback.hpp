#pragma once
// The garage's answer to a purchase, on its money display: whenever the player's money drops
// while the garage is shown (a bonus, a tank or a repair bought), the purchase sound plays, the
// coin swells and settles, and the amount spent ("-150") rises from the display and fades.
// Money that comes in (a rewarded video) is not a purchase and shows nothing.
#include "engine/audio/audio_source.hpp"
#include "engine/core/reflection.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_text.hpp"

namespace game {

class userdata;

class PurchaseFeedback : public tb::ComponentOf<PurchaseFeedback> {
public:
    static constexpr float kSeconds = 0.6f;
    static constexpr float kSwell = 0.45f;  // the coin's extra size at the top of its swell
    static constexpr float kRise = 40.0f;   // canvas units the spent amount rises

    tb::Ref<tb::UiRect> Coin;
    tb::Ref<tb::UiRect> Spent;
    // The purchase sound: the scene names the source, as the shared purchase sound is authored
    // use only.
    tb::Ref<tb::AudioSource> buySound;

    static void describe(tb::ClassBuilder<PurchaseFeedback>& b);

    void OnEnable() override;
    void frameTick(float dt) override;

    // Seconds left of the current answer; 0 when none runs.
    float remaining() const { return remaining_; }

private:
    void show(float t);

    int lastMoney_ = 0;
    float remaining_ = 0;
    tb::Vec2 spentHome_{0, 0};
    bool homeTaken_ = false;
};

}  // namespace game
