/*
 * Works the garage one press at a time. step() has read() fill a GarageState, gets a single
 * decision from decideInGarage(), taps the matching button and waits, so that the next decision is
 * made on the result of this one. The view must be ready, since the garage and profile are used
 * unchecked. Between looks only the time of the next look and the number of bomb video asks are
 * kept, and leave() clears the second. buttonCalling() finds buttons by what their click calls and
 * also serves the autopilot's ad screen.
 */
#include "app/autopilot/garage_pilot.hpp"

#include "app/autopilot/game_view.hpp"
#include "app/autopilot/scene_lookup.hpp"
#include "game/flow/StartControllerScript.hpp"
#include "game/flow/userdata.hpp"
#include "game/ui/SelectPanelScript.hpp"
#include "game/vehicles/TankScript.hpp"

namespace tb::autopilot {
namespace {
// Time for the garage to take a press in before the next look.
constexpr double kBetweenPresses = 0.3;
// A video that does not start at once is not loaded yet: asked again this much later, a few
// times in one visit.
constexpr double kVideoRetry = 3.0;
constexpr int kVideoTries = 3;

// The price at index `level` is that of the next level, so level 2 costs prices[2]. Past level 8
// or the end of the list the result is -1, which decideInGarage() takes as not for sale.
int nextPrice(int level, const std::vector<int>& prices) {
    if (level < 0 || level > 8 || static_cast<std::size_t>(level) >= prices.size()) return -1;
    return prices[static_cast<std::size_t>(level)];
}
}  // namespace

// Returns the first match, or null. An empty argument matches any, so telling the store's opening
// button from its closing one takes "true" or "false". A match need not be pressable, which is why
// the code here asks reachable() before it taps.
UiButton* buttonCalling(const SceneObject& root, std::string_view method,
                        std::string_view argument) {
    std::vector<UiButton*> buttons;
    collectUnder(root, buttons);
    for (UiButton* b : buttons)
        if (b->onClickMethod == method && (argument.empty() || b->onClickArgument == argument))
            return b;
    return nullptr;
}

GarageState GaragePilot::read(const GameView& view) const {
    const game::SelectPanelScript& garage = *view.garage();
    const game::userdata& profile = *view.profile();
    GarageState s;
    s.money = profile.money;
    s.shown = garage.selectTank;
    for (int t = 0; t < 3; ++t) {
        s.owned[t] = garage.owns(t);
        s.price[t] = garage.priceOf(t);
        s.repairPrice[t] = garage.repairPriceOf(t);
        const std::size_t i = static_cast<std::size_t>(t);
        const SceneObject* tank = i < profile.Tanks.size() ? profile.Tanks[i].get() : nullptr;
        // A tank that is missing or has no script keeps health 0, which the plan reads as a wreck.
        if (const auto* script = tank ? tank->getComponent<game::TankScript>() : nullptr) {
            s.health[t] = script->TankHealth;
            s.fullHealth[t] = script->TankTotalHealth;
        }
    }
    // Both upgrade arrays are indexed by Upgrade, so their order must stay Attack, Defense, Speed,
    // Money.
    s.upgradeLevel = {profile.AttackBonusLevel, profile.DefenseBonusLevel, profile.SpeedBonusLevel,
                      profile.MoneyBonusLevel};
    s.upgradePrice = {nextPrice(profile.AttackBonusLevel, profile.AttackBonusPrice),
                      nextPrice(profile.DefenseBonusLevel, profile.DefenseBonusPrice),
                      nextPrice(profile.SpeedBonusLevel, profile.SpeedBonusPrice),
                      nextPrice(profile.MoneyBonusLevel, profile.MoneyBonusPrice)};
    s.bombs = profile.bombCount;
    s.bombVideoOffered = buttonCalling(garage.object(), "CallBombReward") != nullptr;
    s.moneyVideoOffered = buttonCalling(garage.object(), "CallMoneyReward") != nullptr;
    // Set by the number of asks, not by bombs received. After the third ask the plan stops
    // choosing the video and can go on to Play.
    s.bombVideoWatched = videoTries_ >= kVideoTries;
    return s;
}

// True only when the video button itself was tapped. Opening the store returns false, so it is not
// counted as an ask, and a later look finds the video button within reach.
bool GaragePilot::watchVideo(const GameView& view, Hands& hands, const char* reward) {
    const SceneObject& garage = view.garage()->object();
    UiButton* video = buttonCalling(garage, reward);
    if (view.reachable(video)) return hands.tap(*video, view.ui());
    // The videos are in the store: open it first.
    UiButton* open = buttonCalling(garage, "storePanelOpen", "true");
    if (view.reachable(open)) hands.tap(*open, view.ui());
    return false;
}

void GaragePilot::step(const GameView& view, Hands& hands, double now) {
    // A tap still under way holds back the next decision. After a look at 10.0 the next one comes
    // at 10.3 at the earliest.
    if (now < nextLook_ || hands.tapBusy()) return;
    nextLook_ = now + kBetweenPresses;
    game::SelectPanelScript& garage = *view.garage();
    const GarageDecision d = decideInGarage(read(view));
    // A button out of reach is passed over without a tap; the next look simply decides again.
    const auto press = [&](const Ref<UiButton>& b) {
        if (view.reachable(b.get())) hands.tap(*b, view.ui());
    };
    switch (d.step) {
        case GarageStep::ShowLeft:
            press(garage.SelectLeftButton);
            break;
        case GarageStep::ShowRight:
            press(garage.SelectRightButton);
            break;
        case GarageStep::BuyTank:
            press(garage.BuyButton);
            break;
        case GarageStep::Repair:
            press(garage.RepairButton);
            break;
        case GarageStep::BuyUpgrade: {
            // Indexed by Upgrade, so this order must match the enum too: Defense is 1 and presses
            // DefenseBonusButton.
            const Ref<UiButton>* buttons[] = {&garage.AttackBonusButton, &garage.DefenseBonusButton,
                                              &garage.SpeedBonusButton, &garage.MoneyBonusButton};
            press(*buttons[static_cast<int>(d.upgrade)]);
            break;
        }
        case GarageStep::WatchBombVideo:
            if (watchVideo(view, hands, "CallBombReward")) {
                ++videoTries_;
                // Overrides the short wait set above: an ask at 10.0 puts the next look at 13.0,
                // not 10.3.
                nextLook_ = now + kVideoRetry;
            }
            break;
        case GarageStep::WatchMoneyVideo:
            // The result is not used: asks for money have no limit and no longer wait, so they
            // repeat while the plan wants them.
            watchVideo(view, hands, "CallMoneyReward");
            break;
        case GarageStep::Play:
            // When Play cannot be pressed, a reachable button that closes the store is tapped
            // instead, and Play is left to a later look.
            if (view.reachable(garage.PlayButton.get())) {
                press(garage.PlayButton);
            } else if (UiButton* close = buttonCalling(garage.object(), "storePanelOpen", "false");
                       view.reachable(close)) {
                hands.tap(*close, view.ui());
            }
            break;
        case GarageStep::Stuck:  // nothing to do but wait for the autopilot's patience to end
            break;
    }
}

}  // namespace tb::autopilot
